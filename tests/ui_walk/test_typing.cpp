// The walk's hands wait for what a user waits for before typing over a box: the box selects its text a
// moment after it takes the focus (on a zero-delay timer, as the pop-ups' boxes do), and a key typed
// before that moment lands beside the old text, then is selected and overwritten by the next one.
#include "tests/ui_walk/UiWalk.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace UiWalk;

namespace {

// Selects a box's text on a zero-delay timer after each focus, as the input pop-ups do.
class SelectsLater : public QObject {
public:
    explicit SelectsLater(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, box_, [box = box_] { box->selectAll(); });
        return false;
    }

private:
    QLineEdit* box_;
};

}  // namespace

TEST(WalkTyping, KeysWaitForTheSelectionTheFocusMakes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(QStringLiteral("09"), &window);
    auto* second = new QLineEdit(QStringLiteral("05"), &window);
    layout->addWidget(first);
    layout->addWidget(second);
    new SelectsLater(first);
    new SelectsLater(second);
    window.show();
    WaitUntilActive(&window);

    ASSERT_TRUE(first->hasFocus());

    // Typed the moment the focus came, its selection still posted.
    second->setFocus(Qt::OtherFocusReason);
    Type(QStringLiteral("12"));
    EXPECT_EQ(second->text().toStdString(), "12");

    // Filled: focused, selected, typed over.
    Fill(first, QStringLiteral("34"));
    EXPECT_EQ(first->text().toStdString(), "34");
}
