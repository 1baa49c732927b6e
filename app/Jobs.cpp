// Jobs: the jobs grid, opening, creating and deleting jobs.

#include "Unit1.h"

// The jobs fill this: the jobs grid from the jobs table.
void TForm1::FillJobsGrid(int) {}

// The jobs fill this: loads the job's lists and plan.
void TForm1::OpenJob(int, bool) {}

// The jobs fill this: creates or reuses the start job.
void TForm1::EnsureStartJob() {}

// The jobs fill this: appends a job.
void TForm1::NewJob() {}

// The jobs fill this: deletes the current job.
void TForm1::DeleteJob() {}

// The jobs fill this: makes the jobs grid active.
void TForm1::JobsGridEnter() {}

// The jobs fill this: opens the selected job.
void TForm1::JobsGridSelectCell(int, int, bool &) {}

// The jobs fill this: the name of the current job.
QString TForm1::CurrentJobName() { return {}; }
