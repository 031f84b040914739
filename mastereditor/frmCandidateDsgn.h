#pragma once
// The design-services edition's candidate-list window (master number 5): seven tabs, the drawing tab's
// two two-part lists edited in the two-line dialog. Everything else is frmCandidate's.
#include "mastereditor/frmCandidate.h"

namespace DvMSTED2 {

class frmCandidateDsgn : public frmCandidate {
    Q_OBJECT

public:
    explicit frmCandidateDsgn(QWidget* parent = nullptr) : frmCandidate(DesignEdition(), parent) {}
};

}  // namespace DvMSTED2
