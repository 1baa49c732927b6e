#include "Application.h"

#include "Dialogs.h"

#include <QCoreApplication>

#include <new>
#include <stdexcept>

// Neither Qt's application name, which names the folders of per-user files,
// nor its display name, which X11 would append to every window's caption.
void TApplication::SetTitle(const QString &title) { SetApplicationTitle(title); }

QString TApplication::Title() { return ApplicationTitle(); }

void TApplication::ProcessEvents() { QCoreApplication::processEvents(); }

QString TApplication::ErrorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("An unexpected error occurred.");
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    try {
        MessageDlg(ErrorText(error), mtError, mbOK);
    } catch (...) {
        // Nothing sensible is left to do when the report itself fails.
    }
}

bool TApplication::Notify(QObject *receiver, QEvent *event) noexcept
{
    bool handled = false;
    Guard([&] {
        auto *app = static_cast<QApplication *>(QCoreApplication::instance());
        handled = app->QApplication::notify(receiver, event);
    });
    return handled;
}
