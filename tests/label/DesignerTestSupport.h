#pragma once
// The designer opened on a task of the test's own, with a layout "T" built by the test, and the
// mouse and keys sent to the real canvas at sheet points (as reals, so the canvas reads the point).
#include "label/designer/frmDesign.h"
#include "label/face/LabelEditor.h"

#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace DesignerTest {

// Rejects every modal window and closes every pop-up menu that opens while it runs.
class ModalCanceller {
public:
    ModalCanceller();
    // The next modal window of that class is driven instead of rejected.
    void Expect(const char* className, std::function<void(QWidget*)> drive);

private:
    QTimer timer_;
    QList<QPair<QByteArray, std::function<void(QWidget*)>>> drivers_;
    QWidget* last_ = nullptr;
};

// A label of the page with the bounds given in sheet twips.
std::shared_ptr<DvLBL2::CLabelPrintStyle> AddLabel(DvLBL2::CDesignPage& page, int l, int t, int r, int b);

class Designer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layout "T" 11340 twips square (kind 0, page 1) filled by fill, opened in the designer.
    void OpenLayout(const std::function<void(DvLBL2::CDesignPage&)>& fill);
    void Press(double x, double y, int shift = 0, Qt::MouseButton button = Qt::LeftButton);
    void Move(double x, double y, int shift = 0);
    void Release(double x, double y, int shift = 0, Qt::MouseButton button = Qt::LeftButton);
    void Click(double x, double y, int shift = 0);
    void Drag(double x1, double y1, double x2, double y2, int shift = 0);
    void Key(int code, int shift = 0);
    void Tool(const QString& id);
    // Runs what the designer queued: the zero timers of a key or command, and the edit command its
    // timer runs.
    void RunQueuedSteps();
    DvLBL2::CDesignPage& Page();
    QStringList SelectedKinds() const;

    std::unique_ptr<ModalCanceller> modals;
    std::unique_ptr<DvLBL2::LabelEditor> editor;
    DvLBL2::frmDesign* form = nullptr;
    QString task;
};

}  // namespace DesignerTest
