#pragma once
// The application links of the software master (Data/SoftInfo.dat, table tSoftwareInfo) and the three
// settings that join the software text, read and written for the link dialogs.
#include <QList>
#include <QString>

namespace DvD20::AppLinks {

struct AppLink {
    bool Enabled = true;
    QString FileExt;
    QString SoftwareMaker;
    QString SoftwareName;
    QString SoftwareVersion;
    QString FileName;
    bool operator==(const AppLink&) const = default;
};

struct LinkSettings {
    QString Separator = QStringLiteral(" ");
    bool ReplaceSpace = false;
    QString ReplaceText = QStringLiteral("_");
};

// The links in ID order; empty when the master is missing or unreadable.
QList<AppLink> LoadAppLinks();
// Replaces the table by the list (IDs 1 to n in list order) in one transaction; a row the database
// refuses is passed over. False with the error pending when the master cannot be written or the
// commit fails; the old table then stays.
bool SaveAppLinks(const QList<AppLink>& links);
LinkSettings LoadSettings();
void SaveSettings(const LinkSettings& settings);

}  // namespace DvD20::AppLinks
