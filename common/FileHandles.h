#pragma once
// The files the program holds open through its own file handles. Code that keeps a file open across
// calls registers it here, so that the out-of-memory path of the shared error routine can close
// every one of them at once, as the run-time's "Close" without arguments did.
#include <QFileDevice>

namespace FileHandles {

// Adds an open file; registering the same file twice keeps one entry.
void Register(QFileDevice* file);
// Removes a file (call before it is destroyed). Unknown files are ignored.
void Unregister(QFileDevice* file);
// Closes every registered file and empties the list.
void CloseAll();
// Number of registered files.
int Count();

// Registers a file for the lifetime of the object.
class Registration {
public:
    explicit Registration(QFileDevice* file) : file_(file) { Register(file_); }
    ~Registration() { Unregister(file_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    QFileDevice* file_;
};

}  // namespace FileHandles
