#pragma once
// Opening a web address or a folder with the desktop's own handler, behind
// one seam. The program hands addresses to QDesktopServices; tests install
// a recorder, so that nothing is started while they run.

#include <QUrl>

#include <functional>
#include <vector>

namespace Shell {

using TOpener = std::function<bool(const QUrl &)>;

// Hands the address to the desktop (or to the installed opener); false
// when nothing could be started.
bool OpenUrl(const QUrl &url);

// Replaces the opener; an empty one goes back to QDesktopServices.
void SetOpener(TOpener opener);

} // namespace Shell

// Records every address opened while it lives, answering `result`; the
// opener in force before comes back at its end (tests).
class TShellRecorder
{
public:
    explicit TShellRecorder(bool result = true);
    ~TShellRecorder();
    TShellRecorder(const TShellRecorder &) = delete;
    TShellRecorder &operator=(const TShellRecorder &) = delete;

    const std::vector<QUrl> &Opened() const { return m_opened; }
    void SetResult(bool result) { m_result = result; }
    void Clear() { m_opened.clear(); }

private:
    std::vector<QUrl> m_opened;
    bool m_result;
    Shell::TOpener m_previous;
};
