#pragma once
// The two editions' maps of the candidate windows as one table: per tab its caption, labels, the string
// table base of its list captions and its lists; per list the table, where it lives, and the input rules
// handed to the line input dialogs. frmCandidateDsgn shows the design-services edition, frmCandidate
// the construction edition; the window code is one over both.
#include <QList>
#include <QString>

namespace DvMSTED2 {

// Input rules of one box: IME mode (1 on, 2 off), character class, CP932 bytes, digits only.
struct InputRules {
    int Ime = 1;
    int CharClass = 6;
    int Bytes = 254;
    bool Digits = false;
};

// A two-part list (Name1, Name2) edited in the two-line dialog.
struct TwoPartRules {
    QString FirstLabel;  // with its access key, "名称(&N):"
    InputRules First;
    QString SecondLabel;  // "概要(&C):"
    InputRules Second;
    QString FirstColumn;  // list-view column captions
    QString SecondColumn;
    // An empty name gives only "<label>が入力されていません。" (the completion-drawing lists).
    bool ShortEmptyMessage = false;
};

enum class CandidateSource {
    Koji,
    Pic
};

struct CandidateList {
    long CaptionId = 0;
    QString Table;
    InputRules Rules;
    const TwoPartRules* TwoPart = nullptr;
    // Rows keyed by `code`, captioned Folder TAB FolderKana (the photo edition's folder lists).
    bool FolderCodes = false;
    // lblList of this list when the tab's differs per list; empty = the tab's.
    QString ListLabel;
};

struct CandidateTab {
    QString Caption;
    QString ClassLabel;
    QString ListLabel;
    long CaptionBase = 0;
    QList<CandidateList> Lists;
    CandidateSource Source = CandidateSource::Koji;
    bool InUse = true;
    // The drawing tab: its header is flat, and its column headers are laid out per list.
    bool DrawingTab = false;
};

struct CandidateEdition {
    QString FormName;
    QList<CandidateTab> Tabs;
};

const CandidateEdition& DesignEdition();
const CandidateEdition& ConstructionEdition();

}  // namespace DvMSTED2
