#pragma once
// What the checkers of the index file's editions share: the root and its file, the base folders,
// the reserve, the work period and work name, and the sections after the place, whose elements are
// the same in every edition while their limits and item numbers are the edition's own.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CheckErrTag.h"

namespace DvDCD2 {

class IndexChecker : public CCheckXMLDom {
public:
    qint32 MediaMax() const { return m_mediaMax; }

protected:
    QString RootName() const override { return QStringLiteral("gyomudata"); }
    qint32 FileTag() const override { return CheckErrTag::IndexGeneral; }
    bool ContentsCheck() const override { return S("IDContensCheck"); }

    // The folder elements of the base information and the fixed name each must hold.
    static const QStringList& FolderNames();
    static const QStringList& FixedFolders();

    // The facility, orderer, contractor and business sections of the root.
    void JudgeLaterSections(const Walk& w);
    // The root's reserve lines: missing when required and absent or with an empty line, else each
    // line's characters (item).
    void JudgeReserve(const Walk& w, qint32 item);
    // A work-period date; a readable one becomes target.
    void JudgePeriod(const Walk& w, const QString& name, bool required, qint32 item, qint32& target);
    // The work name the report shows; a blank one is named for what is being checked.
    void SetWorkName(const QString& text);

    void JudgeSisetuInfo(const DvXml::Node& node, qint32 bytes, qint32 item);
    // Code, then name (item + 1).
    void JudgeOrderInfo(const DvXml::Node& node, qint32 nameBytes, qint32 codeItem);
    // Name (item + 1), then code.
    void JudgeCompInfo(const DvXml::Node& node, qint32 nameBytes, qint32 codeBytes, qint32 codeItem);
    // Content, field code, keywords (of keywordClass) and summary, items firstItem onwards.
    void JudgeGyomuInfo(const DvXml::Node& node, int keywordClass, qint32 firstItem);

    qint32 m_mediaMax = 99999999;
};

}  // namespace DvDCD2
