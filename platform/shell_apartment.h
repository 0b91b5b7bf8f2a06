// The user-interface thread's COM apartment: the shell may hand an address to a
// COM-based handler, so COM is set up before the first ShellExecuteA, once.
#pragma once

class ShellApartment {
public:
    ShellApartment();
    ~ShellApartment();
    ShellApartment(const ShellApartment&) = delete;
    ShellApartment& operator=(const ShellApartment&) = delete;

private:
    bool entered_;  // each successful entry is paired with one leave
};
