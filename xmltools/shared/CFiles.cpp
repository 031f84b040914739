#include "xmltools/shared/CFiles.h"

#include "common/PathRule.h"
#include "platform/base/CaseFold.h"

#include <QDir>

namespace DvXMLD2 {

namespace {
QString Fold(const QString& key) { return CaseFold::ToCaseFolded(key); }
}  // namespace

QString CFiles::KeyOf(qint32 mediaNo, const QString& fileName) {
    return QString::number(mediaNo) + QLatin1Char('#') + fileName;
}

CFiles::Record CFiles::Add(const QString& fileName, qint32 mediaNo, qint64 fileLen, qint32 serialNo,
                           const QString& srcFileName, qint32 category, qint32 beforeId) {
    auto record = std::make_shared<CFile>();
    record->FileName = fileName;
    record->MediaNo = mediaNo;
    record->FileLen = fileLen;
    record->SerialNo = serialNo;
    record->SrcFileName = srcFileName;
    record->Category = category;
    const bool before = !fileName.isEmpty() && beforeId >= 1 && beforeId <= m_items.size();
    if (before) {
        IndexKeys();  // an unbuilt index finds the first of each key by its place in the list
        m_items.insert(beforeId - 1, record);
    } else {
        m_items.append(record);
    }
    if (!m_indexed)
        m_namedAtAdd.push_back(!fileName.isEmpty());
    else if (!fileName.isEmpty())
        AddKey(record);
    return record;
}

void CFiles::AddKey(const Record& record) const {
    const QString key = Fold(KeyOf(record->MediaNo, record->FileName));
    if (!m_byKey.contains(key))
        m_byKey.insert(key, record);
}

void CFiles::IndexKeys() const {
    if (m_indexed)
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_namedAtAdd[size_t(i)])
            AddKey(m_items.at(i));
    m_namedAtAdd = {};
    m_indexed = true;
}

CFiles::Record CFiles::Item(qint32 index) const {
    if (index < 1 || index > m_items.size())
        return {};
    return m_items.at(index - 1);
}

CFiles::Record CFiles::Item(const QString& key) const {
    IndexKeys();
    return m_byKey.value(Fold(key));
}

void CFiles::Remove(qint32 index) {
    if (index < 1 || index > m_items.size())
        return;
    IndexKeys();
    const Record record = m_items.takeAt(index - 1);
    for (auto it = m_byKey.begin(); it != m_byKey.end(); ++it) {
        if (it.value() == record) {
            m_byKey.erase(it);
            break;
        }
    }
}

QString CFiles::AddStored(const QString& folder, const QString& name, const QString& source) {
    if (name.isEmpty())
        return name;
    // A name that is no plain name of the folder is listed as it is: the copy refuses it, with a finding.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        auto file = Add();
        file->FileName = folder + QLatin1Char('/') + name;
        file->SrcFileName = source;
        file->MediaNo = 1;
        return name;
    }
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    QString stored = name;
    for (int n = 2;; ++n) {
        const QString target = folder + QLatin1Char('/') + stored;
        const QString key = QDir::cleanPath(target).toCaseFolded();
        const auto at = m_storedBy.constFind(key);
        if (at != m_storedBy.constEnd() && *at == source)
            return stored;  // the same file of the medium, listed again
        if (at == m_storedBy.constEnd() && PathRule::FindPath(target).isEmpty()) {
            m_storedBy.insert(key, source);
            auto file = Add();
            file->FileName = target;
            file->SrcFileName = source;
            file->MediaNo = 1;
            return stored;
        }
        const QString number = QLatin1Char('_') + QString::number(n);
        stored = dot > slash + 1 ? name.left(dot) + number + name.mid(dot) : name + number;
    }
}

void CFiles::Clear() {
    m_items.clear();
    m_byKey.clear();
    m_namedAtAdd = {};
    m_indexed = false;
    m_storedBy.clear();
}

}  // namespace DvXMLD2
