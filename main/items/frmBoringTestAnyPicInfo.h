#pragma once
// The specimen photograph window: one photograph fitted or zoomed, drag-scrolled, with its size,
// type and zoom in the status line and a one-line text of what it shows. The caller sets FileName
// and Contents, shows it modally and reads Contents and Edit; the window writes no database.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStatusBar;
class QToolBar;
class ImageList;

namespace DvD20 {

class frmBoringTestAnyPicInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmBoringTestAnyPicInfo(QWidget* parent = nullptr);
    ~frmBoringTestAnyPicInfo() override;

    QString FileName() const { return m_fileName; }
    // Loads and shows the picture.
    void SetFileName(const QString& path);
    QString Contents() const { return m_contents; }
    // Puts the text into the box without counting as a change.
    void SetContents(const QString& text);
    bool Edit() const { return m_edit; }

    // Runs a tool: "CLOSE", "SAVE", "WHOLEVIEW", "DRAGSCROLL", "ZOOMUP", "ZOOMDOWN".
    void RunTool(const QString& id);
    QAction* Tool(const QString& id) const;
    // The zoom ratio shown (1 = 100 %); 0 with nothing shown, -1 when it cannot be measured.
    double GetZoomRatio() const;
    QString InfoText() const;
    QString ZoomText() const;

    // " ( 12 万画素)", " ( 2.0 万画素)", " ( 900 画素)" or "" for p pixels.
    static QString FormatPixelCount(qint64 p);
    // "ズーム: 31 %" (one decimal below 10 %); "" for a ratio below 0.
    static QString FormatZoom(double ratio);
    // Where the window opens (twips) from the stored bounds and the screen's size; the design size
    // centres the window on first use.
    static QRect Placement(const QRect& stored, const QSize& screen, const QSize& design);

    QLabel* lblContents = nullptr;
    QLineEdit* txtContents = nullptr;
    QToolBar* atbMain = nullptr;
    ImageList* ilstMain = nullptr;  // tool and window pictures, keyed by id + "16" or "256"
    QScrollArea* ikMainDisp = nullptr;
    QStatusBar* sbrMain = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LoadImage();
    void ReleaseImage();
    void DisplayImage();
    void UpdateImageInfoText();
    void UpdateZoomText();
    void UpdateSaveTool();
    void SaveContents();
    void SavePlacement();

    QString m_fileName;
    QString m_contents;
    bool m_edit = false;
    bool m_settingContents = false;
    QImage m_image;
    qint64 m_bytes = 0;
    int m_mode = 0;  // 0 nothing shown, 1 whole view, 3 zoom
    double m_ratio = 0;
    QLabel* m_picture = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QPoint m_dragFrom;
    bool m_placementSaved = false;
};

}  // namespace DvD20
