#pragma once

#include "plotmere/core/series/data_series.h"

// Holds a data series' lock for a scope, so a reader runs beside the feed
// thread that fills the series; nothing for a null series.
class SeriesLock {
public:
    explicit SeriesLock(CDataSeries* series) : series_(series) {
        if (series_) series_->Lock();
    }
    ~SeriesLock() {
        if (series_) series_->Unlock();
    }
    SeriesLock(const SeriesLock&) = delete;
    SeriesLock& operator=(const SeriesLock&) = delete;

private:
    CDataSeries* series_;
};
