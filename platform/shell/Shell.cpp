/*
 * Sends every address through one replaceable opener, kept in a function-local static; an empty
 * opener means QDesktopServices.
 */
#include "Shell.h"

#include <QDesktopServices>

namespace {
Shell::TOpener &CurrentOpener()
{
    static Shell::TOpener opener;
    return opener;
}
} // namespace

bool Shell::OpenUrl(const QUrl &url)
{
    const TOpener &opener = CurrentOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void Shell::SetOpener(TOpener opener) { CurrentOpener() = std::move(opener); }

// The previous opener is copied before this recorder's own is installed, so nested recorders
// restore in reverse order.
TShellRecorder::TShellRecorder(bool result) : m_result(result), m_previous(CurrentOpener())
{
    Shell::SetOpener([this](const QUrl &url) {
        m_opened.push_back(url);
        return m_result;
    });
}

TShellRecorder::~TShellRecorder() { Shell::SetOpener(std::move(m_previous)); }
