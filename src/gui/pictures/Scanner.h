#pragma once
// Scanner input: one picture from a scanner. The program asks a CScannerSource, by default
// the SANE scanners of this computer; tests put a source of their own in its place.
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

class CScannerSource {
 public:
  virtual ~CScannerSource() = default;
  // Whether scanners can be used: the commands are disabled without one.
  virtual bool IsAvailable() = 0;
  // Lets the user choose the scanner; false when cancelled.
  virtual bool SelectSource(QWidget* parent) = 0;
  // Scans one picture; none (with a message in `error`, empty when cancelled) on failure.
  virtual std::optional<QImage> Acquire(QWidget* parent, QString& error) = 0;
};

// The source the picture views use.
CScannerSource& Scanner();
// Replaces it (none: the SANE source again).
void SetScanner(std::unique_ptr<CScannerSource> source);

// The SANE scanners. The device list is looked up once, in the background (backends may take
// seconds to probe their buses); until it is known, and without devices, none is available.
class CSaneScanner : public CScannerSource {
 public:
  CSaneScanner();
  ~CSaneScanner() override;
  bool IsAvailable() override;
  bool SelectSource(QWidget* parent) override;
  std::optional<QImage> Acquire(QWidget* parent, QString& error) override;
  // The devices found; waits for the lookup.
  QStringList Devices();

 private:
  struct State;
  std::shared_ptr<State> m_state;
};
