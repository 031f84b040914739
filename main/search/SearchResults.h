#pragma once
// One search hit or one missing file, and the ordered list of them that the search executors and the
// missing-file scan hand to the main window.
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace DvD20 {

class SearchResult {
public:
    QString Key() const { return key_; }
    void SetKey(const QString& v) { key_ = v; }
    qint32 RuleType() const { return ruleType_; }
    void SetRuleType(qint32 v) { ruleType_ = v; }
    qint32 ID() const { return id_; }
    void SetID(qint32 v) { id_ = v; }
    qint32 SubID() const { return subId_; }
    void SetSubID(qint32 v) { subId_ = v; }
    qint32 Field() const { return field_; }
    void SetField(qint32 v) { field_ = v; }
    QString Text() const { return text_; }
    void SetText(const QString& v) { text_ = v; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& v) { fileName_ = v; }
    qint32 InnerFile() const { return innerFile_; }
    void SetInnerFile(qint32 v) { innerFile_ = v; }
    qint32 Flags() const { return flags_; }
    void SetFlags(qint32 v) { flags_ = v; }

private:
    QString key_;
    qint32 ruleType_ = 0;
    qint32 id_ = 0;
    qint32 subId_ = 0;
    qint32 field_ = 0;
    QString text_;
    QString fileName_;
    qint32 innerFile_ = 0;
    qint32 flags_ = 0;
};

// An ordered list of records, in the order they were added; a record added with a key can also be
// reached by it.
class SearchResults {
public:
    // Appends a record with these values (Text and FileName empty) and returns it for the caller to
    // fill further.
    SearchResult* Add(const QString& key, qint32 ruleType, qint32 id, qint32 subId, qint32 field, qint32 innerFile = 0,
                      qint32 flags = 0);
    // Index from 1; nullptr outside the list.
    SearchResult* Item(int index) const;
    SearchResult* Item(const QString& key) const;
    int Count() const { return int(items_.size()); }
    void Clear();
    bool Remove(int index);
    bool Remove(const QString& key);
    // Enumeration in list order.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    QList<std::shared_ptr<SearchResult>> items_;
};

using SearchResultsRef = std::shared_ptr<SearchResults>;

}  // namespace DvD20
