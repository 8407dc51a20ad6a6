// Draws the station's display into the window: only what changed is set,
// since every reply and tick redraws.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QCloseEvent>

#include "aqstation/form_aq.h"
#include "common/backcolor.h"

namespace qlnf {

// Each control is compared with the display and written only when it differs, so redrawing after
// every reply or tick leaves unchanged controls alone.
void Form_AQ::refresh() {
  const aq::StationDisplay& d = station_.display;
  static const QStringList entries{QStringLiteral("电压输出"), QStringLiteral("电流输出"), QStringLiteral("开关量输出")};
  for (int k = 0; k < 8; ++k) {
    QComboBox* combo = cbAQType[k];
    if (d.typeListed[k] && combo->count() == 0) combo->addItems(entries);
    // An index of -1, or one the combo cannot hold yet because its entries are not listed, leaves
    // the selection as it is.
    if (d.typeIndex[k] >= 0 && d.typeIndex[k] < combo->count() && combo->currentIndex() != d.typeIndex[k])
      combo->setCurrentIndex(d.typeIndex[k]);
    if (combo->isEnabled() != d.typeEnabled[k]) combo->setEnabled(d.typeEnabled[k]);
    setTextIfChanged(txt_AQOut[k], d.outputs[k]);
    for (int r = 0; r < aq::kRowCount; ++r) {
      QLineEdit* box = row(static_cast<aq::Row>(r))[k];
      setTextIfChanged(box, d.rows[r][k]);
      const aq::Shade shade = d.shades[r][k];
      // Default leaves the box's colour as last drawn, so a red or white box keeps that colour
      // until the display names another shade.
      if (shade == aq::Shade::Default) continue;
      const QColor colour = shade == aq::Shade::Red ? QColor(255, 0, 0) : QColor(255, 255, 255);
      if (backColor(box) != colour) setBackColor(box, colour);
    }
  }
  for (int b = 0; b < aq::kButtonCount; ++b) {
    QPushButton* button = buttons[b];
    if (button->isEnabled() != d.enabled[b]) button->setEnabled(d.enabled[b]);
    if (button->text() != d.captions[b]) button->setText(d.captions[b]);
  }
  setTextIfChanged(txtIpM, d.txtIpM);
  setTextIfChanged(txtIpV, d.txtIpV);
  setTextIfChanged(Text1, d.Text1);
  if (SpecalDQ->isChecked() != d.dedicatedDq) SpecalDQ->setChecked(d.dedicatedDq);
  // Checking one radio button unchecks the other, since both share this window as parent and are
  // auto-exclusive.
  if (AutoManual[0]->isChecked() != d.automatic) AutoManual[d.automatic ? 0 : 1]->setChecked(true);
}

// Closing the window closes the station, which gives the device back.
void Form_AQ::closeEvent(QCloseEvent* event) {
  station_.close();
  event->accept();
}

}  // namespace qlnf
