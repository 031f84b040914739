// dvtool-check: the check command in a program of the core libraries alone, started by dvtool for
// "dvtool check ..." (FrontMain.cpp). It runs the same start and the same command as the full driver.
#include "tools/dvtool/DvCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return DvTool::RunMain(argc, argv, [](DvCommandApp, int& count, char** values) {
        return std::make_unique<QCoreApplication>(count, values);
    });
}
