#pragma once
// The three code pickers that build a code from list boxes side by side: frmSelectGKindCode (soil and
// rock classification, four levels), frmSelectAgeCode (geological age, three parts) and frmSelectHarbor
// (prefecture and harbour).
#include "main/items/CodePicker.h"

class QLabel;
class QListWidget;

namespace DvD20 {

class frmSelectGKindCode : public CodePicker {
    Q_OBJECT

public:
    explicit frmSelectGKindCode(QWidget* parent = nullptr);
    bool OpenDatabase(const QString& path);
    void SetSelectCode(const QString& code) override;
    QString SelectMark() const { return QString(); }

    QListWidget* lstData1 = nullptr;
    QListWidget* lstData2 = nullptr;
    QListWidget* lstData3 = nullptr;
    QListWidget* lstData4 = nullptr;
    // The line under the lists: how to choose, or that the list is empty and the cell takes a typed code.
    QLabel* lblHint = nullptr;

protected:
    bool TakeSelection() override;

private:
    void Level1Clicked(int row);
    void Level2Clicked(int row);
    void Level3Clicked(int row);
    // Fills list from table's rows of the chosen level-1 code; false when the query failed.
    bool FillLevel(QListWidget* list, const QString& table, const QString& codeField, const QString& nameField);
};

class frmSelectAgeCode : public CodePicker {
    Q_OBJECT

public:
    explicit frmSelectAgeCode(QWidget* parent = nullptr);
    bool OpenDatabase(const QString& path);
    void SetSelectCode(const QString& code) override;

    QListWidget* lstData1 = nullptr;
    QListWidget* lstData2 = nullptr;
    QListWidget* lstData3 = nullptr;

protected:
    bool TakeSelection() override;
};

class frmSelectHarbor : public CodePicker {
    Q_OBJECT

public:
    explicit frmSelectHarbor(QWidget* parent = nullptr);
    bool OpenDatabase(const QString& path);
    // A two-digit prefecture code followed by the harbour code; keeps the harbour part.
    void SetSelectCode(const QString& code) override;

    QListWidget* lstData1 = nullptr;
    QListWidget* lstData2 = nullptr;
    // Says when the chosen prefecture has no harbours in the list.
    QLabel* lblHint = nullptr;

protected:
    bool TakeSelection() override;

private:
    void PrefectureClicked(int row);
};

}  // namespace DvD20
