#pragma once
// A status bar with numbered panels (from 1) and a simple-text mode that shows one text across the
// whole bar while the panels keep theirs; and a progress bar with the run-time's Min/Max/Value.
#include <QProgressBar>
#include <QStatusBar>

class QLabel;

class StatusBarPanels : public QStatusBar {
    Q_OBJECT

public:
    enum Style {
        sbrNormal = 0,
        sbrSimple = 1
    };

    explicit StatusBarPanels(QWidget* parent = nullptr);

    // Appends a panel (width in pixels; a spring panel takes the free room) and returns its number.
    int AddPanel(int widthPixels = 100, bool spring = false, const QString& text = QString());
    int PanelCount() const { return m_panels.size(); }
    QString PanelText(int number) const;
    void SetPanelText(int number, const QString& text);
    int PanelStyle() const { return m_style; }
    void SetPanelStyle(int style);
    QString SimpleText() const { return m_simpleText; }
    void SetSimpleText(const QString& text);

private:
    QList<QLabel*> m_panels;
    int m_style = sbrNormal;
    QString m_simpleText;
};

class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    // Values outside Min..Max are held at the nearer end.
    void SetValue(int v) { setValue(qBound(minimum(), v, maximum())); }
};
