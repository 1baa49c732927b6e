// The labels tab and its label styles.

#include "Unit1.h"

// The labels tab fills this: the label style names.
void TForm1::FillLabelsComboBox() {}

// The labels tab fills this: loads the chosen style.
void TForm1::LabelsComboBoxChange() {}

// The labels tab fills this: the preview zoom from the zoom box.
void TForm1::ApplyLabelZoom() {}

// The labels tab fills this: applies the zoom.
void TForm1::LabelZoomComboBoxChange() {}

// The labels tab fills this: the first page of the label preview.
void TForm1::LabelPreviewFirst() {}
