/*
 * Turns colour values into QColor, writes numbers as text in several float formats, and supplies
 * the default display font and the point-to-pixel conversion. TPaintPage keeps a logical and a
 * device rectangle and creates its bitmap only when Bitmap or Clear first needs it. SetBounds,
 * Clear and MarkChanged take a new generation from one counter shared by every page. TPlotList
 * holds curves newest first. AddPlot replaces the points of a known id and otherwise inserts at
 * the front, and Append feeds copies of another list through AddPlot.
 */
#include "graphs/FFTDrawCommon.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

QColor ColorFromTColor(TColor c) {
  if ((c >> 24) == 0xFF) {
    // System colours: the few that the editor names, as a default desktop
    // shows them; anything else reads as mid grey.
    switch (c & 0xFFu) {
      case 0x0A: return QColor(180, 180, 180);  // active border
      case 0x0F: return QColor(240, 240, 240);  // button face
      case 0x05: return QColor(255, 255, 255);  // window
      case 0x08: return QColor(0, 0, 0);        // window text
      default: return QColor(128, 128, 128);
    }
  }
  return QColorFromBgr(c);
}

namespace {

// Mantissa digits and decimal exponent of v rounded to `precision` significant digits.
void SplitDigits(double v, int precision, std::string& digits, int& exponent) {
  char buf[64];
  // Printing with precision-1 decimals in "%e" form gives exactly precision significant digits,
  // and the C library carries rounding into the exponent. For example, 1234.5 at precision 3 gives
  // "1.23e+03" (digits "123", exponent 3), and 9.99 at precision 2 gives "1.0e+01".
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  // buf is "d.ddde+xx" (the C library prints '.' only when told no locale;
  // take the digits and skip whatever separator it used).
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

QString ExponentPart(int exponent, int minDigits, bool alwaysSign) {
  QString e = QStringLiteral("E");
  if (exponent < 0) {
    e += QLatin1Char('-');
  } else if (alwaysSign) {
    e += QLatin1Char('+');
  }
  QString n = QString::number(std::abs(exponent));
  while (n.size() < minDigits) n.prepend(QLatin1Char('0'));
  return e + n;
}

QString GroupThousands(const QString& integerPart) {
  QString out;
  int count = 0;
  // Walks from the right and puts a comma after every third digit except before the leftmost one,
  // so "1234567" becomes "1,234,567".
  for (int i = integerPart.size() - 1; i >= 0; --i) {
    out.prepend(integerPart[i]);
    if (++count % 3 == 0 && i > 0) out.prepend(QLatin1Char(','));
  }
  return out;
}

}  // namespace

QString FormatFloat(double v, TStringFloatFormat format, int precision, int digits) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  precision = std::clamp(precision, 1, 18);
  const QString sign = (v < 0) ? QStringLiteral("-") : QString();

  if (format == sffGeneral || format == sffExponent) {
    const int expDigits = std::clamp(digits, 0, 4);
    // Zero is handled apart: the general form gives "0", and the exponent form at precision 3 with
    // 2 exponent digits gives "0.00E+00".
    if (v == 0.0) {
      return format == sffGeneral ? QStringLiteral("0")
                                  : QStringLiteral("0.") + QString(precision - 1, QLatin1Char('0')) +
                                        ExponentPart(0, expDigits, true);
    }
    std::string m;
    int e = 0;
    SplitDigits(v, precision, m, e);
    if (format == sffExponent) {
      QString text = sign + QChar(m[0]);
      if (m.size() > 1) text += QLatin1Char('.') + QString::fromLatin1(m.c_str() + 1);
      return text + ExponentPart(e, expDigits, true);
    }
    while (m.size() > 1 && m.back() == '0') m.pop_back();
    // Switches to exponent form when the integer part needs more digits than the precision or the
    // value is tiny. For example, 123456 at precision 4 gives digits "1235" and e=5, so the text
    // is "1.235E5" (no sign for a positive exponent here).
    if (e >= precision || std::fabs(v) < 0.00001) {
      QString text = sign + QChar(m[0]);
      if (m.size() > 1) text += QLatin1Char('.') + QString::fromLatin1(m.c_str() + 1);
      return text + ExponentPart(e, expDigits, false);
    }
    QString intPart, fracPart;
    const int n = static_cast<int>(m.size());
    // Places the decimal point after digit e and pads with zeros. For example, "1234" with e=1
    // gives "12.34", "12" with e=4 gives "12000", and "15" with e=-3 gives "0.0015".
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) intPart += (i < n) ? QChar(m[i]) : QLatin1Char('0');
      for (int i = e + 1; i < n; ++i) fracPart += QChar(m[i]);
    } else {
      intPart = QStringLiteral("0");
      fracPart = QString(-e - 1, QLatin1Char('0')) + QString::fromLatin1(m.c_str());
    }
    return fracPart.isEmpty() ? sign + intPart : sign + intPart + QLatin1Char('.') + fracPart;
  }

  // Fixed, number and currency: `digits` decimals, unless the value has more
  // integer digits than the precision allows.
  const int decimals = std::clamp(digits, 0, 18);
  // When the integer part has more digits than precision allows, the general form is used instead.
  // For example, 123456.7 at precision 5 has 6 integer digits and comes out as "1.2346E5".
  if (v != 0.0 && std::floor(std::log10(std::fabs(v))) + 1 > precision) {
    return FormatFloat(v, sffGeneral, precision, 0);
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  QString text = QString::fromLatin1(buf);
  QString intPart = text, fracPart;
  // Splits at the first non-digit, so whatever decimal separator the C library printed is replaced
  // by '.' below.
  const int sep = static_cast<int>(text.indexOf(QRegularExpression(QStringLiteral("[^0-9]"))));
  if (sep >= 0) {
    intPart = text.left(sep);
    fracPart = text.mid(sep + 1);
  }
  // Number and currency group thousands; fixed does not. The sign is added afterwards because the
  // digits come from fabs.
  if (format != sffFixed) intPart = GroupThousands(intPart);
  return fracPart.isEmpty() ? sign + intPart : sign + intPart + QLatin1Char('.') + fracPart;
}

QFont DefaultDisplayFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

int PointsToPixels(int points) {
  // At 96 dots per inch, 9 points become 12 pixels and 8 points become 10.67, rounded to 11.
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

namespace {
// Generations are unique over all pages, so a page made anew never repeats
// the generation of the page it replaces.
quint64 NextGeneration() {
  static quint64 counter = 0;
  return ++counter;
}
}  // namespace

void TPaintPage::SetBounds(int left, int top, int right, int bottom, qreal ratio) {
  // A page is never given a negative size: a band that does not fit is empty.
  const int w = std::max(0, right - left);
  const int h = std::max(0, bottom - top);
  if (!(ratio > 0)) ratio = 1.0;
  // Device edges are rounded from logical edges, so neighbouring pages meet exactly. For example,
  // left 10, width 5, ratio 1.5 give device columns 15 to 22, and the next page starts at 23.
  const QRect device(QPoint(DeviceEdge(left, ratio), DeviceEdge(top, ratio)),
                     QPoint(DeviceEdge(left + w, ratio) - 1, DeviceEdge(top + h, ratio) - 1));
  // Only a change of size or ratio drops the pixels; a page that only moves keeps its bitmap and
  // generation.
  if (deviceRect_.size() != device.size() || ratio_ != ratio || screenRect_.size() != QSize(w, h)) {
    // New pixels, black until drawn, made when first used.
    bitmap_ = QImage();
    generation_ = NextGeneration();
  }
  ratio_ = ratio;
  screenRect_ = QRect(left, top, w, h);
  deviceRect_ = device;
}

const QImage& TPaintPage::Bitmap() const {
  // A page with no area gets no image, and the null image is returned.
  if (bitmap_.isNull() && !IsEmpty() && !deviceRect_.isEmpty()) {
    bitmap_ = QImage(deviceRect_.size(), QImage::Format_RGB32);
    bitmap_.setDevicePixelRatio(ratio_);
    bitmap_.fill(Qt::black);
  }
  return bitmap_;
}

QImage& TPaintPage::Bitmap() {
  // Forwards to the const overload so both share the lazy creation.
  static_cast<const TPaintPage*>(this)->Bitmap();
  return bitmap_;
}

void TPaintPage::MarkChanged() { generation_ = NextGeneration(); }

void TPaintPage::Clear(TColor colour) {
  if (IsEmpty() || deviceRect_.isEmpty()) return;
  generation_ = NextGeneration();
  const QColor c = ColorFromTColor(colour);
  // Created without the black fill, since the colour fill follows.
  if (bitmap_.isNull()) {
    bitmap_ = QImage(deviceRect_.size(), QImage::Format_RGB32);
    bitmap_.setDevicePixelRatio(ratio_);
  }
  bitmap_.fill(c);
}

TPlotList::TPlotList(const TPlotList& other) {
  for (const auto& m : other.members_) {
    // Each copy goes to the front, so the copy holds the curves in reverse order.
    members_.insert(members_.begin(), std::make_unique<TPlotListMember>(*m));
  }
}

bool TPlotList::AddPlot(const double* x, const double* y, int numPoints, int id, TColor color,
                        TMyPlotStyle style) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, numPoints));
  // For an existing id, only the points change; colour, style and position in the list stay.
  if (TPlotListMember* m = Find(id)) {
    m->x.assign(x, x + n);
    m->y.assign(y, y + n);
    return true;
  }
  auto m = std::make_unique<TPlotListMember>();
  m->x.assign(x, x + n);
  m->y.assign(y, y + n);
  m->color = color;
  m->style = style;
  m->id = id;
  members_.insert(members_.begin(), std::move(m));
  return false;
}

TPlotListMember* TPlotList::Find(int id) {
  for (auto& m : members_) {
    if (m->id == id) return m.get();
  }
  return nullptr;
}

const TPlotListMember* TPlotList::Find(int id) const {
  return const_cast<TPlotList*>(this)->Find(id);
}

bool TPlotList::Remove(int id) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if ((*it)->id == id) {
      members_.erase(it);
      return true;
    }
  }
  return false;
}

void TPlotList::Append(const TPlotList& other) {
  // Walk a snapshot: appending a list to itself must not see its own inserts.
  std::vector<const TPlotListMember*> snapshot;
  for (const auto& m : other.members_) snapshot.push_back(m.get());
  // Copies the points by value first: when other is this list, every id already exists, and
  // AddPlot would otherwise assign a vector from its own data. New curves enter at the front one
  // by one, so they appear in reverse of other's order.
  std::vector<TPlotListMember> copies;
  copies.reserve(snapshot.size());
  for (const auto* m : snapshot) copies.push_back(*m);
  for (const auto& m : copies) {
    AddPlot(m.x.data(), m.y.data(), m.NumPoints(), m.id, m.color, m.style);
  }
}
