#pragma once
// The print preview window: created once at start-up and kept to the end.
// It holds the current printout, which the labels tab also shows, and its
// zoom box, whose text the main window keeps at closing. The documents, the
// preview and the commands come with the print preview's own work.

#include <QDialog>

#include <memory>

class QComboBox;
class TOVPrintout;

class TPrintPreviewForm : public QDialog
{
public:
    explicit TPrintPreviewForm(QWidget *owner = nullptr);
    ~TPrintPreviewForm() override;

    std::shared_ptr<TOVPrintout> Printout;
    QComboBox *ComboBox1; // zoom: "fitPage", "fitWidth", "fitHeight" or a per cent
};

extern TPrintPreviewForm *PrintPreviewForm;
