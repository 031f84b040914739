/*
 * Reads or writes one value below the program's key in the current user's settings, with SECTION
 * as the sub-key and NAME as the value name. Bad usage gives 2 and a failed write 1, while reading
 * a value that does not exist still gives 0.
 */
#include "tools/dvtool/DvCommand.h"

#include "common/basRegCtrl2.h"

// Reads and writes values under the program's settings key (current user).
static DvCommandRegistrar settingsCommand(
    "settings", "get SECTION NAME [DEFAULT] | set SECTION NAME VALUE   (program settings)",
    [](const QStringList& args) {
        const QString key = basRegCtrl2::kBaseKey + basRegCtrl2::kAppKey + QLatin1Char('\\');
        if (args.size() >= 3 && args.size() <= 4 && args[0] == QLatin1String("get")) {
            const QVariant stored = basRegCtrl2::QueryRegValue(basRegCtrl2::HKEY_CURRENT_USER, key + args[1], args[2]);
            QString text;
            if (stored.isValid()) {
                // Binary values are printed as hex digits, so the bytes 01 FF appear as 01ff.
                text = stored.typeId() == QMetaType::QByteArray ? QString::fromLatin1(stored.toByteArray().toHex())
                                                                : stored.toString();
            } else if (args.size() == 4) {
                // The default applies only when nothing is stored; a stored empty text wins over
                // it. Without a default the output is an empty line.
                text = args[3];
            }
            DvTool::Out(DvTool::Escape(text, true));
            return 0;
        }
        if (args.size() == 4 && args[0] == QLatin1String("set")) {
            // SetRegValue reports failure with 0. The value is written as text, whatever it looks
            // like.
            if (basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_CURRENT_USER, key + args[1], args[2], args[3],
                                         basRegCtrl2::REG_SZ) == 0) {
                DvTool::Err(QStringLiteral("settings: could not write ") + args[1] + QLatin1Char('/') + args[2]);
                return 1;
            }
            return 0;
        }
        DvTool::Err(QStringLiteral("usage: dvtool settings get SECTION NAME [DEFAULT] | set SECTION NAME VALUE"));
        return 2;
    });
