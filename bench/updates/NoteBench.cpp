// The update window showing a stored note of the largest size taken
// (1 MiB): one line of letters without a break, one line of words, and
// short lines. Each round reads the note, puts it into the window and
// lets the window lay out and paint it. The program's forms are started
// in a temporary program folder; Qt on the offscreen platform.
#include "BenchProgram.h"
#include "NewUpdatesUnit.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TBenchProgram> g_program;

QByteArray Note(int kind)
{
    const qint64 cap = UpdateFiles::kMaxMessage;
    QByteArray note = "{\\rtf1 ";
    switch (kind) {
    case 0:
        note += QByteArray(cap - 8, 'a');
        break;
    case 1:
        while (note.size() < cap - 10)
            note += "word ";
        break;
    default:
        while (note.size() < cap - 50)
            note += "A short line of the note, number " + QByteArray::number(note.size() % 997) + "\\par ";
        break;
    }
    return note + "}";
}

void BM_ShowNote(benchmark::State &state)
{
    if (!g_program)
        g_program = std::make_unique<TBenchProgram>();
    QFile file(UpdateFiles::Path(UpdateFiles::Message));
    if (!file.open(QIODevice::WriteOnly) || file.write(Note(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the note");
        return;
    }
    file.close();
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    QApplication::processEvents();
    for (auto _ : state) {
        NewUpdatesForm->ShowStoredMessage();
        QApplication::processEvents();
    }
    NewUpdatesForm->close();
    state.counters["bytes"] = double(file.size());
}

BENCHMARK(BM_ShowNote)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] { g_program.reset(); });
}
