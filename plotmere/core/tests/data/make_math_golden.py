#!/usr/bin/python3
# Writes math_golden.csv: reference values of the series math computed with
# pandas and numpy (Debian's python3-pandas, python3-numpy) from their own
# rolling, exponential and least-squares routines. Run from this folder:
#   /usr/bin/python3 make_math_golden.py > math_golden.csv
# Lines: name,n,bar,value; the inputs come first as "a" and "b", "nan" for a
# missing value.
import numpy as np
import pandas as pd

BARS = 160
rng = np.random.RandomState(7)
a = pd.Series(np.cumsum(rng.uniform(-1.0, 1.0, BARS)))
b = pd.Series(0.5 * a + np.cumsum(rng.uniform(-0.5, 0.5, BARS)))
for gap in (5, 17, 18, 60, 61, 62, 101, 140):
    a[gap] = np.nan
for gap in (3, 40, 41, 120):
    b[gap] = np.nan
present = a.dropna()

rows = []


def emit(name, n, series):
    for bar, value in series.dropna().items():
        rows.append((name, n, int(bar), float(value)))


def wma(s, n):
    weights = np.arange(1, n + 1, dtype=float)
    return s.rolling(n).apply(lambda w: np.dot(w, weights) / weights.sum(), raw=True)


def seeded_ema(values, n):
    """SMA of the first n values, then the 2/(n+1) recurrence; NaN before."""
    out = pd.Series(np.nan, index=values.index)
    seed = values.iloc[:n].mean()
    tail = pd.concat([pd.Series([seed]), values.iloc[n:].reset_index(drop=True)])
    smoothed = tail.ewm(alpha=2.0 / (n + 1), adjust=False).mean().to_numpy()
    out.iloc[n - 1:] = smoothed
    return out


for n in (10,):
    emit("sma", n, present.rolling(n).mean())
    emit("ema", n, seeded_ema(present, n))
    emit("wma", n, wma(a.fillna(0.0), n))
    emit("stddev", n, present.rolling(n).std(ddof=1))
    emit("sum", n, present.rolling(n).sum())
    emit("highest", n, present.rolling(n).max())
    emit("lowest", n, present.rolling(n).min())

n = 16
scratch = 2.0 * wma(a.fillna(0.0), n // 2) - wma(a.fillna(0.0), n)
emit("hma", n, wma(scratch, int(np.sqrt(n))))

n = 5
e1 = seeded_ema(present, n)
e2 = seeded_ema(e1.dropna(), n)
e3 = seeded_ema(e2.dropna(), n)
tema = 3.0 * e1 - 3.0 * e2 + e3
first_output = 3 * n - 2  # the seeds use the present values before it
emit("tema", n, tema.iloc[first_output:])

both = pd.concat([a, b], axis=1).dropna()
rows.append(("correlation", 0, 0, float(np.corrcoef(both[0], both[1])[0, 1])))

n = 20
for end in range(n - 1, BARS):
    window = a.iloc[end - n + 1:end + 1]
    if window.isna().any():
        continue
    x = np.arange(1, n + 1, dtype=float)
    slope, intercept = np.polyfit(x, window.to_numpy(), 1)
    residuals = window.to_numpy() - (intercept + slope * x)
    rows.append(("line_end", n, end, intercept + slope * n))
    rows.append(("std_err", n, end, float(np.sqrt((residuals ** 2).sum() / (n - 1)))))

for name, s in (("a", a), ("b", b)):
    for bar, value in s.items():
        print(f"{name},0,{bar},{value!r}")
for name, n, bar, value in rows:
    print(f"{name},{n},{bar},{value!r}")
