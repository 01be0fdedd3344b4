/*
 * Computes each value on request and keeps missing ones missing; the source view must outlive this
 * one.
 */
#include "plotmere/core/series/const_minus_view.h"

CConstMinusView::CConstMinusView(const CSeriesView* a, double k) : a_(a), k_(k) {}

int32_t CConstMinusView::GetCount() const {
    return a_->GetCount();
}

double CConstMinusView::GetValue(int32_t i) const {
    const double a = a_->GetValue(i);
    if (IsNoValue(a)) return kNoValue;
    return k_ - a;
}
