#include "tools/dvtool/DvCommand.h"

#include "common/mdlStringConv.h"

static DvCommandRegistrar
    convCommand("conv", "CODE MAXBYTES TEXT   (character conversion; line 1 the text, line 2 what changed)",
                [](const QStringList& args) {
                    bool codeOk = false;
                    bool maxOk = false;
                    const qint32 code = args.size() == 3 ? args[0].toInt(&codeOk) : 0;
                    const qint32 maxBytes = args.size() == 3 ? args[1].toInt(&maxOk) : 0;
                    if (!codeOk || !maxOk || maxBytes < 0) {
                        DvTool::Err(QStringLiteral("usage: dvtool conv CODE MAXBYTES TEXT"));
                        return 2;
                    }
                    // Forced: the user's automatic-conversion setting does not apply here.
                    const QString converted = mdlStringConv::ConvertString(args[2], code, maxBytes, 0, true);
                    DvTool::Out(DvTool::Escape(converted, true));
                    DvTool::Out(DvTool::Escape(mdlStringConv::GetLastDescription(), true));
                    return 0;
                });
