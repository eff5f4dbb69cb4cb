#pragma once
// Long work tells the front end that it is busy: the program shows its busy cursor, a command line shows
// nothing. Without a front end that listens nothing happens.

#include <functional>

// Called with true when a piece of long work begins and with false when it ends.
void SetBusyHook(std::function<void(bool busy)> hook);

// The front end is told it is busy for as long as this object lives.
class TBusyScope {
public:
    TBusyScope();
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};
