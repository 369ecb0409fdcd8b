#include "results/animation.h"

#include <QFont>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/element_types.h"
#include "core/language.h"
#include "core/model_store.h"
#include "results/element_values.h"
#include "results/node_values.h"
#include "results/scheme_switch.h"

namespace kelta {

std::vector<int> AnimationFrameOrder(int n, bool backAndForth) {
    std::vector<int> order;
    for (int k = 1; k <= n; ++k) order.push_back(k);
    if (backAndForth)
        for (int k = n - 1; k >= 2; --k) order.push_back(k);
    return order;
}

namespace {

constexpr int FileHeaderSize = 14, InfoHeaderSize = 40, HeaderSize = FileHeaderSize + InfoHeaderSize;

void Put16(char* at, uint16_t v) { qToLittleEndian(v, at); }
void Put32(char* at, uint32_t v) { qToLittleEndian(v, at); }

// A fresh frame's memory is first touched by its copy, one page fault per
// page: asking for large pages over its whole 2 MiB spans makes that a few
// faults a frame. Only a hint: without it the pages are the ordinary ones.
void AdviseLargePages(char* data, qsizetype size) {
#ifdef __linux__
    constexpr uintptr_t Large = uintptr_t(2) << 20;
    const uintptr_t from = (uintptr_t(data) + Large - 1) & ~(Large - 1);
    const uintptr_t to = (uintptr_t(data) + uintptr_t(size)) & ~(Large - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

// A 32-bit bitmap with a negative height keeps its rows from the top, each
// row four bytes a pixel in blue, green, red, unused order: the layout of a
// 32-bit RGB image in memory, so playback shows the bytes as they are.
QByteArray FrameBytes(const QImage& image) {
    QByteArray bytes;
    WriteFrameBytes(image, bytes);
    return bytes;
}

void WriteFrameBytes(const QImage& image, QByteArray& bytes) {
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    const qsizetype row = qsizetype(w) * 4;
    const qsizetype size = HeaderSize + row * h;
    // Memory of the right size that nothing else shares is written over:
    // its pages are already the process's, unlike a fresh block's.
    if (bytes.size() != size || !bytes.isDetached()) {
        bytes = QByteArray(size, Qt::Uninitialized);
        AdviseLargePages(bytes.data(), size);
    }
    char* d = bytes.data();
    std::memset(d, 0, HeaderSize);
    d[0] = 'B';
    d[1] = 'M';
    Put32(d + 2, uint32_t(bytes.size()));
    Put32(d + 10, HeaderSize);
    Put32(d + 14, InfoHeaderSize);
    Put32(d + 18, uint32_t(w));
    Put32(d + 22, uint32_t(-h));
    Put16(d + 26, 1);
    Put16(d + 28, 32);
    Put32(d + 34, uint32_t(row * h));
    Put32(d + 38, 2835); // 72 dpi
    Put32(d + 42, 2835);
    for (int y = 0; y < h; ++y) std::memcpy(d + HeaderSize + row * y, rgb.constScanLine(y), size_t(row));
}

QImage FramePicture(const QByteArray& bytes) {
    if (bytes.size() < HeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const char* d = bytes.constData();
    const auto w = qFromLittleEndian<int32_t>(d + 18);
    const auto h = -qFromLittleEndian<int32_t>(d + 22);
    if (qFromLittleEndian<uint32_t>(d + 10) != HeaderSize || qFromLittleEndian<uint16_t>(d + 28) != 32 || w <= 0 ||
        h <= 0 || qsizetype(w) * 4 * h != bytes.size() - HeaderSize)
        return {};
    return QImage(reinterpret_cast<const uchar*>(d + HeaderSize), w, h, qsizetype(w) * 4, QImage::Format_RGB32);
}

DisplacementAnimation::DisplacementAnimation(ModelStore& store, ResultViewState& state, AnimationHost& host)
    : store_(store), state_(state), host_(host) {}

QString AnimationRefusalText(AnimationRefusal why, int language) {
    const bool en = language == 1;
    switch (why) {
    case AnimationRefusal::OneScheme:
        return en ? QStringLiteral("The animation by schemes needs at least two result schemes.")
                  : QStringLiteral("Animacja po schematach wymaga co najmniej dwóch schematów wyników.");
    case AnimationRefusal::NothingShown:
        return en ? QStringLiteral(
                        "Nothing to animate: the animation moves the result on show. Choose a "
                        "displacement component on the node palette (with \"Diag\" or \"Map\") or an "
                        "element component on the element palette, then press \"Anim\" again.")
                  : QStringLiteral(
                        "Nie ma czego animować: animacja porusza pokazany wynik. Wybierz składową "
                        "przemieszczeń na palecie węzłów (z \"Diag\" albo \"Map\") lub składową na "
                        "palecie elementów i naciśnij \"Anim\" ponownie.");
    case AnimationRefusal::NoExtremes:
        return en ? QStringLiteral(
                        "The animation cannot start: the values of the shown result could not be read "
                        "from the results file.")
                  : QStringLiteral(
                        "Animacja nie może ruszyć: nie udało się odczytać wartości pokazanego wyniku z "
                        "pliku wyników.");
    }
    return {};
}

void DisplacementAnimation::SpeedButton45Click() {
    Start(false);
}

void DisplacementAnimation::SpeedButton46Click() {
    Start(true);
}

void DisplacementAnimation::Start(bool bySchemes) {
    if (phase_ != Phase::Idle) return;
    host_.RaisePaletteButtons();
    if (bySchemes && host_.SchemeCount() < 2) {
        host_.Message(AnimationRefusalText(AnimationRefusal::OneScheme, store_.Language));
        return;
    }
    bySchemes_ = bySchemes;
    phase_ = Phase::Starting;
    captured_ = 0;
    drawn_ = false;
    elements_.clear();
    components_.clear();
    values_.clear();
    factor_ = state_.DeformationFactor;
    scale_ = store_.Counters.DeformationScale;
    amplitude_ = std::fabs(factor_) > 0 ? factor_ : 1.0f;
    host_.EnableWindows(false);
    host_.HideOptions();

    const int nc = store_.Counters.NodeComponent, ec = store_.Counters.ElementComponent;
    const bool nodeCase = state_.NodeMode && nc >= 1 && nc <= 8;
    elementCase_ = !state_.NodeMode && ec >= 1 && ec <= 18;
    if (!nodeCase && !elementCase_) {
        Finish();
        host_.Message(AnimationRefusalText(AnimationRefusal::NothingShown, store_.Language));
        return;
    }
    bool found = false;
    try {
        schemeExtremes_.clear();
        found = bySchemes ? host_.ExtremesBySchemes(state_.Scheme, schemeExtremes_)
                          : host_.Extremes(false, state_.Scheme);
    } catch (...) {
        found = false;
    }
    if (!found) {
        Finish();
        host_.Message(AnimationRefusalText(AnimationRefusal::NoExtremes, store_.Language));
        return;
    }
    runFlag_ = 1;
    host_.ShowTray(true);
    frames_ = bySchemes ? host_.SchemeCount() : 5;
    // The earlier run's frames give their memory to this run's frames; what
    // is not taken is freed when the capture ends.
    spareFrames_ = std::move(store_.AnimationFrames);
    store_.NewMemAnimBuffor(frames_);
    memoryAtStart_ = FreeMemory();

    // The simple animation's element values are kept whole: the frames scale
    // them and the end puts the kept ones back.
    if (!bySchemes && elementCase_) {
        const int face = store_.Options.ShellStressFace;
        for (int e = 1; e <= store_.Counters.NE; ++e) {
            if (!store_.HasMeshRecord(e)) continue;
            const MeshRecord& r = store_.Mesh(e);
            if (!r.HasResults() || !IsElementType(r.Type)) continue;
            const int family = ElementType(r.Type).Family;
            const int shown = family == 3 ? SurfaceComponent(ec, face) : ec;
            elements_.push_back(e);
            components_.push_back(shown - 1);
            for (int p = 0; p < 8; ++p) values_.push_back(r.ElementResults()[size_t(18 * p + shown - 1)]);
        }
    }
    phase_ = Phase::Capturing;
    host_.Schedule(0);
}

void DisplacementAnimation::Step() {
    if (phase_ == Phase::Capturing) {
        if (runFlag_ == 0) {
            store_.FreeMemAnimBuffor();
            Finish();
            return;
        }
        // The capture ends where the next frame would leave less than a
        // quarter of the memory there was at the start.
        const int64_t frameBytes = int64_t(host_.Bitmap().width()) * host_.Bitmap().height() * 4 + HeaderSize;
        if (memoryAtStart_ >= 0 && FreeMemory() - frameBytes < memoryAtStart_ / 4) {
            if (captured_ == 0) {
                store_.FreeMemAnimBuffor();
                Finish();
                return;
            }
            host_.Message(
                store_.Language == 1
                    ? QStringLiteral("Animation cut to %1 frames: not enough memory.").arg(captured_)
                    : QStringLiteral("Animacja skrócona do %1: brak pamięci.")
                          .arg(PolishCount(captured_, "klatki", "klatek", "klatek")));
            StartPlayback();
            return;
        }
        try {
            CaptureFrame(captured_ + 1);
        } catch (...) {
            store_.FreeMemAnimBuffor();
            Finish();
            return;
        }
        ++captured_;
        if (captured_ == frames_)
            StartPlayback();
        else
            host_.Schedule(0);
        return;
    }
    if (phase_ != Phase::Playing) return;
    if (runFlag_ == 0) {
        Finish();
        return;
    }
    if (position_ == int(order_.size())) {
        position_ = 0;
        if (++repeat_ >= repeats_) {
            Finish();
            return;
        }
    }
    const int number = order_[size_t(position_++)];
    host_.ShowFrame(number, pictures_[size_t(number - 1)]);
    host_.Schedule(std::max(0, host_.Settings().DelayMs));
}

void DisplacementAnimation::SetElementShare(int k) {
    size_t v = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        auto& block = store_.Mesh(elements_[i]).ElementResults();
        for (int p = 0; p < 8; ++p, ++v)
            block[size_t(18 * p + components_[i])] = float(double(values_[v]) * k / 5);
    }
}

void DisplacementAnimation::CaptureFrame(int k) {
    drawn_ = true;
    const int nc = store_.Counters.NodeComponent;
    if (!bySchemes_) {
        if (nc >= 1 && nc <= 8) {
            state_.DeformationFactor = float(k * double(amplitude_) / 5);
            store_.Counters.DeformationScale = store_.Counters.DeformationBase * state_.DeformationFactor;
        }
        if (elementCase_) SetElementShare(k);
    } else {
        if (!host_.LoadScheme(k)) throw std::runtime_error("scheme not loaded");
        // The shown node component alone moves the picture.
        if (nc >= 1 && nc <= 8 && nc != 7) {
            KeepNodeValues(store_);
            const int last = store_.Counters.NN + 2;
            for (int n = 1; n <= last; ++n) {
                if (!store_.HasMeshRecord(n)) continue;
                auto& u = store_.Mesh(n).ShownResults;
                for (int j = 0; j < 6; ++j)
                    if (nc == 8 ? j < 3 : j != nc - 1) u[size_t(j)] = 0;
            }
        }
        if (elementCase_ && !host_.Settings().CommonScale) {
            // Each scheme's own extremes were found with those of all at the
            // start: the frame takes them instead of searching again.
            const size_t at = size_t(k - 1);
            if (at < schemeExtremes_.size() && schemeExtremes_[at])
                TakeElementExtremes(store_, state_, *schemeExtremes_[at]);
            else if (!host_.Extremes(false, k))
                throw std::runtime_error("no extremes");
        }
    }
    host_.Repaint();
    host_.EnableWindows(false);
    Grab(k);
}

void DisplacementAnimation::Grab(int number) {
    QImage& bitmap = host_.Bitmap();
    if (bitmap.isNull()) throw std::runtime_error("no bitmap");
    {
        QPainter p(&bitmap);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor(store_.Appearance.Colours[ColourSlot::Background]));
        p.setPen(QColor(store_.Appearance.Colours[ColourSlot::Axes]));
        const QString text = QString::number(number);
        p.drawText(QPoint(bitmap.width() - 15, 1 + p.fontMetrics().ascent()), text);
    }
    QByteArray bytes = SpareFrame(HeaderSize + qsizetype(bitmap.width()) * bitmap.height() * 4);
    WriteFrameBytes(bitmap, bytes);
    store_.AnimationFrames[size_t(number - 1)] = std::move(bytes);
}

QByteArray DisplacementAnimation::SpareFrame(qsizetype size) {
    while (!spareFrames_.empty()) {
        QByteArray b = std::move(spareFrames_.back());
        spareFrames_.pop_back();
        if (b.size() == size && b.isDetached()) return b;
    }
    return {};
}

void DisplacementAnimation::DropSpareFrames() {
    spareFrames_.clear();
    spareFrames_.shrink_to_fit();
}

// The memory the system has, with the spare frames counted as free: they
// are freed or reused, so the bound is the one the run had without them.
int64_t DisplacementAnimation::FreeMemory() {
    const int64_t available = host_.AvailableMemory();
    if (available < 0) return available;
    int64_t spare = 0;
    for (const QByteArray& b : spareFrames_) spare += b.size();
    return available + spare;
}

void DisplacementAnimation::StartPlayback() {
    DropSpareFrames();
    store_.AnimationFrames.resize(size_t(captured_));
    pictures_.clear();
    for (const QByteArray& f : store_.AnimationFrames) pictures_.push_back(FramePicture(f));
    const AnimationSettings s = host_.Settings();
    order_ = AnimationFrameOrder(captured_, s.BackAndForth);
    repeats_ = std::max(1, s.Repeats);
    repeat_ = 0;
    position_ = 0;
    phase_ = Phase::Playing;
    host_.Schedule(0);
}

void DisplacementAnimation::RestoreValues() {
    state_.DeformationFactor = factor_;
    store_.Counters.DeformationScale = scale_;
    size_t v = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        auto& block = store_.Mesh(elements_[i]).ElementResults();
        for (int p = 0; p < 8; ++p, ++v) block[size_t(18 * p + components_[i])] = values_[v];
    }
    elements_.clear();
    components_.clear();
    values_.clear();
}

// The one way out of a run: the values the run changed go back, the picture
// is drawn again, and the windows, the tray and the run flag are as before
// the run. A second call finds nothing to do.
void DisplacementAnimation::Finish() {
    if (phase_ == Phase::Idle) return;
    host_.Cancel();
    pictures_.clear();
    order_.clear();
    DropSpareFrames();
    runFlag_ = 0;
    const bool drawn = drawn_ || bySchemes_;
    phase_ = Phase::Idle;
    RestoreValues();
    host_.UntickCommonScale();
    try {
        if (bySchemes_ && drawn)
            host_.ReloadShownScheme();
        else if (drawn)
            host_.Repaint();
    } catch (...) {
        // The windows come back even when the picture cannot be drawn.
    }
    host_.EnableWindows(true);
    host_.ShowTray(false);
    host_.PresentBitmap();
}

void DisplacementAnimation::Abandon() {
    if (phase_ == Phase::Idle) return;
    host_.Cancel();
    pictures_.clear();
    order_.clear();
    DropSpareFrames();
    elements_.clear();
    components_.clear();
    values_.clear();
    runFlag_ = 0;
    phase_ = Phase::Idle;
    host_.EnableWindows(true);
    host_.ShowTray(false);
}

void DisplacementAnimation::Stop() {
    if (phase_ == Phase::Idle) return;
    if (phase_ == Phase::Capturing) store_.FreeMemAnimBuffor();
    runFlag_ = 0;
    Finish();
}

} // namespace kelta
