#include "results/chart_data.h"

#include <algorithm>

namespace kelta {

void KopiujWykres(TDataWykres& ChartData, TDataWykres& ChartCopy, bool Restore) {
    const TDataWykres& from = Restore ? ChartCopy : ChartData;
    TDataWykres& to = Restore ? ChartData : ChartCopy;
    if (&from == &to) return;
    TDataWykres copy;
    copy.NumEl = from.NumEl;
    copy.Numer = from.Numer;
    copy.IleData = from.IleData;
    copy.YPodzial = from.YPodzial;
    copy.IleCol = from.IleCol;
    copy.IlWykres = from.IlWykres;
    copy.beg = from.beg;
    copy.ende = from.ende;
    copy.Tytul = from.Tytul;
    copy.TytulX1 = from.TytulX1;
    copy.TytulX2 = from.TytulX2;
    copy.TytulX3 = from.TytulX3;
    copy.TytulY1 = from.TytulY1;
    copy.TytulY2 = from.TytulY2;
    copy.TytulY3 = from.TytulY3;
    copy.MaxY = from.MaxY;
    copy.MinY = from.MinY;
    copy.MaxYF = from.MaxYF;
    copy.MinYF = from.MinYF;
    copy.MaxX = from.MaxX;
    copy.MinX = from.MinX;
    copy.WykresTypu = from.WykresTypu;
    copy.XKind = from.XKind;
    copy.ComponentUnit = from.ComponentUnit;
    copy.ll = from.ll;
    copy.MapFirst = from.MapFirst;
    copy.MapLast = from.MapLast;
    copy.A = from.A;
    copy.B = from.B;
    copy.oo = from.oo;
    copy.dr = from.dr;
    copy.x1 = from.x1;
    copy.x2 = from.x2;
    copy.xx1 = from.xx1;
    copy.xx2 = from.xx2;
    // Only the lists in use, and only their IleData values, go across: a
    // list longer or shorter than the count is never read beyond its end.
    const int series = std::clamp(from.IlWykres, 0, MaxChartSeries);
    const size_t n = size_t(std::max(from.IleData, 0));
    for (int k = 0; k <= series; ++k) {
        const std::vector<float>& src = from.Data[size_t(k)];
        std::vector<float>& dst = copy.Data[size_t(k)];
        dst.assign(src.begin(), src.begin() + std::ptrdiff_t(std::min(n, src.size())));
        dst.resize(n, 0.0f);
    }
    to = std::move(copy);
}

} // namespace kelta
