#pragma once
// "移動ツールバー": four arrows that move the selection by a typed distance (mm, below 100).
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace DvLBL2 {

class frmDesign;

class frmMoveBar : public QWidget {
    Q_OBJECT
public:
    explicit frmMoveBar(frmDesign* owner);
    ~frmMoveBar() override;

    std::array<QLabel*, 4> imgMove{};  // 0 up, 1 down, 2 left, 3 right
    QLineEdit* txt;

    // A click on an arrow.
    void imgMove_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmDesign* owner_;
};

}  // namespace DvLBL2
