// The heap while the layouts of the large job (2,500 pieces, run once at the
// quick level inside the program) are stepped through again and again on the
// plan tab, the main window shown: the heap in use (mallinfo2's uordblks)
// before the first walk and after every tenth of 50 walks. A walk goes to the
// first layout and steps with the next-layout button to the last, each step
// painted as the screen shows it. What one walk leaves behind shows as a
// rise from ten walks to the next; the figures should stay level after the
// first ten. Qt on the offscreen platform, the test printer. The figures
// are those of a release build; one with the address sanitizer reports the
// sanitizer's count of bytes in use instead.
//
//   brivanto_layout_walk_heap [walks] [every]
#include "BenchJobs.h"
#include "ProgramRun.h"

#include "Unit1.h"

#include <QApplication>
#include <QTabWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// A build with the address sanitizer allocates through its own allocator,
// which glibc's figures do not see.
#if defined(__SANITIZE_ADDRESS__)
size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
size_t HeapInUse() { return mallinfo2().uordblks; }
#endif

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Walk()
{
    Form1->SpeedButton16Click();
    Settle();
    const int last = Form1->LastFilledLayoutIndex();
    while (Form1->CurrentLayout < last) {
        Form1->SpeedButton18Click();
        Settle();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int walks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    {
        bench::TProgram program(true);
        bench::TProgramResult result;
        program.RunMs(bench::LargeJob(), false, result);
        Form1->PageControl1->setCurrentWidget(Form1->TabSheet2);
        Settle();
        std::printf("large job: %zu layouts, plan tab shown: %s\n", Form1->Layouts.size(),
                    Form1->PageControl1->currentWidget() == Form1->TabSheet2 ? "yes" : "no");
        const size_t start = HeapInUse();
        std::printf("walks %4d: heap in use %8.1f kB\n", 0, start / 1024.0);
        size_t tenth = 0;
        for (int w = 1; w <= walks; ++w) {
            Walk();
            if (w % every == 0 || w == walks) {
                const size_t now = HeapInUse();
                std::printf("walks %4d: heap in use %8.1f kB", w, now / 1024.0);
                if (tenth)
                    std::printf("  (%+.1f kB a walk since walk %d)", (double(now) - double(tenth)) / 1024.0 / (w - every), every);
                else
                    tenth = now;
                std::printf("\n");
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
