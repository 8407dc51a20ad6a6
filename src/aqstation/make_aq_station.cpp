// The AQ station as the main window's registry knows it.
#include "aqstation/make_aq_station.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "aqstation/form_aq.h"
#include "aqstation/station.h"
#include "common/transport_choice.h"
#include "common/window_context.h"

namespace qlnf {

namespace {

// Holds the station and its form together for as long as the registry keeps the entry's window;
// show and unload capture only a raw pointer to them.
struct AqStationWindow {
  std::unique_ptr<aq::Station> station;
  std::unique_ptr<Form_AQ> form;
};

}  // namespace

WindowEntry makeAqStation(WindowContext& context) {
  auto w = std::make_shared<AqStationWindow>();
  QWidget* mainWindow = context.mainWindow;
  const TransportChoice* transport = &context.transport;
  w->station = std::make_unique<aq::Station>(
      context.station, context.platform, context.device, context.aqStation,
      [transport] { return transport->paused; }, context.pauseMainWindow,
      [mainWindow](bool on) {
        if (mainWindow) mainWindow->setEnabled(on);
      });
  WindowEntry entry;
  entry.window = w;
  AqStationWindow* raw = w.get();
  // When the station is closed, a new form replaces and destroys the previous one, the station
  // opens, and the form is drawn and centred on the primary screen. An open station only brings
  // its window forward.
  entry.show = [raw] {
    if (!raw->station->isOpen()) {
      // Each opening loads the window afresh.
      raw->form = std::make_unique<Form_AQ>(*raw->station);
      raw->station->open();
      raw->form->refresh();
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        raw->form->adjustSize();
        raw->form->move(screen->availableGeometry().center() - raw->form->rect().center());
      }
    }
    raw->form->show();
    raw->form->raise();
  };
  // Does nothing while the station is closed. Otherwise it closes the station and hides the form,
  // which is kept until the next opening replaces it.
  entry.unload = [raw] {
    if (!raw->station->isOpen()) return;
    raw->station->close();
    if (raw->form) raw->form->hide();
  };
  return entry;
}

}  // namespace qlnf
