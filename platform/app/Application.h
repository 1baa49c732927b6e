#pragma once
// The application object: the title, event pumping for long work, and the
// rule that no exception leaves an event handler. Whatever escapes a handler
// is caught here, shown in an error box through the dialog seam, and the
// program keeps running.
//
// Two nets catch it: `TGuardedApplication::notify` around every event the
// message loop delivers, and `TApplication::Guard` around every callback a
// platform control hands to the program (so that an exception never has to
// travel through Qt's own frames).

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

class TApplication
{
public:
    // The title shown in the captions of plain message boxes.
    static void SetTitle(const QString &title);
    static QString Title();

    // Handles pending events, so that a long operation keeps the window
    // painted and its Stop button answering.
    static void ProcessEvents();

    // Shows the exception in an error box (through the dialog seam).
    static void HandleException(std::exception_ptr error) noexcept;

    // Runs `handler`; an exception it throws is shown and swallowed.
    // Returns false when the handler failed.
    template <class F>
    static bool Guard(F &&handler) noexcept
    {
        try {
            std::forward<F>(handler)();
            return true;
        } catch (...) {
            HandleException(std::current_exception());
            return false;
        }
    }

    // Delivers an event through QApplication::notify inside the guard.
    static bool Notify(QObject *receiver, QEvent *event) noexcept;

    // The text an exception is shown with.
    static QString ErrorText(std::exception_ptr error);
};

// The QApplication the program runs: every event is delivered inside the
// guard of TApplication.
class TGuardedApplication : public QApplication
{
public:
    TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override { return TApplication::Notify(receiver, event); }
};
