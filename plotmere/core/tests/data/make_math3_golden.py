#!/usr/bin/python3
# Writes math3_golden.csv: reference values of TRIX (without logarithms), of
# the true strength index and of the directional trend index computed with
# pandas (Debian's python3-pandas) from its own exponential routine, over
# series with gaps: the averages run over the present values only. Run from
# this folder:
#   /usr/bin/python3 make_math3_golden.py > math3_golden.csv
# Lines: name,n,bar,value; the inputs come first as "close", "high" and
# "low", "nan" for a missing value.
import numpy as np
import pandas as pd

BARS = 300
rng = np.random.RandomState(13)
close = pd.Series(100.0 + np.cumsum(rng.uniform(-1.0, 1.0, BARS))).round(4)
for gap in (4, 30, 31, 90, 91, 92, 93, 200, 251):
    close[gap] = np.nan
present = close.dropna()

rows = []


def emit(name, n, series):
    for bar, value in series.dropna().items():
        rows.append((name, n, int(bar), float(value)))


def seeded_ema(values, n):
    """Mean of the first n values, then the 2/(n+1) recurrence; NaN before."""
    out = pd.Series(np.nan, index=values.index)
    seed = values.iloc[:n].mean()
    tail = pd.concat([pd.Series([seed]), values.iloc[n:].reset_index(drop=True)])
    smoothed = tail.ewm(alpha=2.0 / (n + 1), adjust=False).mean().to_numpy()
    out.iloc[n - 1:] = smoothed
    return out


# TRIX: each stage is seeded with the mean of the stage before's seed and its
# next n - 1 values, which is a seeded average over that stage's values.
n, signal_n = 9, 3
e1 = seeded_ema(present, n)
e2 = seeded_ema(e1.dropna(), n)
e3 = seeded_ema(e2.dropna(), n).dropna()
trix = ((e3 - e3.shift(1)) / e3.shift(1) * 100).dropna()
trix_signal = seeded_ema(trix, signal_n)
emit("trix", n, trix)
emit("trix_signal", signal_n, trix_signal)
emit("trix_difference", signal_n, trix - trix_signal)

# TSI: the second stage is seeded with the mean of the first stage's next n
# values, its seed not counted; TSI starts at the change after that.
a_n, b_n, signal_n = 25, 13, 5
change = present.diff().dropna()


def double_smoothed(values):
    first = seeded_ema(values, a_n).dropna()
    return seeded_ema(first.iloc[1:], b_n)


tsi = (double_smoothed(change) / double_smoothed(change.abs()) * 100).dropna().iloc[1:]
tsi_signal = seeded_ema(tsi, signal_n)
emit("tsi", a_n, tsi)
emit("tsi_signal", signal_n, tsi_signal)
emit("tsi_histogram", b_n, tsi - tsi_signal)

# DTI (lengths 14, 10, 5): the first stage is seeded with the ranges H - L of
# the nA bars after the first, then smooths the move x = max(H - previous H,
# 0) - max(previous L - L, 0); each later stage is seeded from the seed
# before it and its next updates, as for TRIX, but with its own length.
hl_rng = np.random.RandomState(17)
mid = pd.Series(50.0 + np.cumsum(hl_rng.uniform(-1.0, 1.0, BARS)))
high = (mid + hl_rng.uniform(0.0, 1.0, BARS)).round(4)
low = (mid - hl_rng.uniform(0.0, 1.0, BARS)).round(4)
for gap in (10, 11, 150):
    high[gap] = np.nan
    low[gap] = np.nan
high[60] = np.nan  # a bar with a low only does not count
both = pd.concat([high, low], axis=1).dropna()
h, l = both[0], both[1]
a_n, b_n, c_n = 14, 10, 5
move = (h - h.shift(1)).clip(lower=0) - (l.shift(1) - l).clip(lower=0)
move.iloc[1:a_n + 1] = (h - l).iloc[1:a_n + 1]
move = move.iloc[1:]


def three_stages(values):
    first = seeded_ema(values, a_n).dropna()
    second = seeded_ema(first, b_n).dropna()
    return seeded_ema(second, c_n)


emit("dti", a_n, (three_stages(move) / three_stages(move.abs()) * 100))

# QMF (n 14) over the bars with high, low, close and volume: the flows by
# the change of the typical price, the ratios of their sums over n bars.
mid_close = mid.round(4)
volume = pd.Series(np.floor(1000.0 + 4000.0 * hl_rng.uniform(0.0, 1.0, BARS)))
volume[70] = np.nan  # a bar without volume does not move the typical price
bars = pd.concat([high, low, mid_close, volume], axis=1).dropna()
typical = (bars[0] + bars[1] + bars[2]) * 0.3333333333333333
money = bars[3] * typical
positive = money.where(typical > typical.shift(1), 0.0).iloc[1:]
negative = money.where(typical < typical.shift(1), 0.0).iloc[1:]
n = 14
p_sum = positive.rolling(n).sum()
n_sum = negative.rolling(n).sum()
emit("qmf_positive", n, (p_sum / n_sum).where(n_sum != 0, 0.0).where(p_sum.notna()))
emit("qmf_negative", n, (n_sum / p_sum).where(p_sum != 0, 0.0).where(p_sum.notna()))

for name, s in (("close", close), ("high", high), ("low", low), ("mid_close", mid_close),
                ("volume", volume)):
    for bar, value in s.items():
        print(f"{name},0,{bar},{value!r}")
for name, n, bar, value in rows:
    print(f"{name},{n},{bar},{value!r}")
