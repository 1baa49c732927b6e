#pragma once
// The busy cursor for the length of a scope: work on a list of many rows
// can take a while, and the pointer says so until it is done. Scopes nest.

#include <QApplication>

class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};
