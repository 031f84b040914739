// dvtool-all: the headless face of the libraries, for tests and for checking behaviour from outside.
// Output is plain UTF-8 text, one record a line, tab-separated; failures exit non-zero. The program
// dvtool runs the check itself and hands every other command to this one (CheckMain.cpp).
#include "tools/dvtool/DvCommand.h"

#include <QApplication>

int main(int argc, char** argv) {
    return DvTool::RunMain(argc, argv, [](DvCommandApp kind, int& count, char** values) {
        if (kind == DvCommandApp::Windowless)
            return std::make_unique<QCoreApplication>(count, values);
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, values));
    });
}
