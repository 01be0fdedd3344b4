#!/usr/bin/python3
# Writes math2_golden.csv: reference values of the oscillators, bands and
# channels computed with pandas and numpy (Debian's python3-pandas,
# python3-numpy) from their own rolling and exponential routines, over bars
# without gaps. Run from this folder:
#   /usr/bin/python3 make_math2_golden.py > math2_golden.csv
# Lines: name,n,bar,value; the inputs come first as "high", "low", "close".
# The inputs are rounded to four places so that the test reads the very
# doubles pandas used. RSI and MACD are seeded differently here (pandas
# starts its averages at the first value), so they are compared only after
# the warm-up has died away.
import numpy as np
import pandas as pd

BARS = 600
rng = np.random.RandomState(11)
close = pd.Series(100.0 + np.cumsum(rng.uniform(-1.0, 1.0, BARS))).round(4)
high = (close + rng.uniform(0.0, 1.5, BARS)).round(4)
low = (close - rng.uniform(0.0, 1.5, BARS)).round(4)

rows = []


# The exact functions are checked over the first EXACT bars, the converging
# ones from bar WARM on.
EXACT = 160
WARM = 400


def emit(name, n, series, first=0, last=EXACT):
    for bar, value in series.dropna().items():
        if first <= bar < last:
            rows.append((name, n, int(bar), float(value)))


emit("high", 0, high, last=BARS)
emit("low", 0, low, last=BARS)
emit("close", 0, close, last=BARS)

emit("roc", 10, close.pct_change(10) * 100)
emit("momentum", 10, close.diff(10))

hh = high.rolling(14).max()
ll = low.rolling(14).min()
emit("williams", 14, -(hh - close) / (hh - ll) * 100)

sma = close.rolling(20).mean()
mad = close.rolling(20).apply(lambda w: np.mean(np.abs(w - w.mean())), raw=True)
emit("cci", 20, (close - sma) / (0.015 * mad))

emit("donchian_upper", 20, high.rolling(20).max())
emit("donchian_lower", 20, low.rolling(20).min())
emit("donchian_middle", 20, (high.rolling(20).max() + low.rolling(20).min()) / 2)

sma10 = close.rolling(10).mean()
emit("envelope_upper", 10, sma10 * 1.025)
emit("envelope_lower", 10, sma10 * 0.985)

width = 4 * (high - low) / (high + low)
emit("acc_upper", 20, (high * (1 + width)).rolling(20).mean())
emit("acc_lower", 20, (low * (1 - width)).rolling(20).mean())
emit("acc_middle", 20, close.rolling(20).mean())

emit("bollinger_upper", 20, sma + 2 * close.rolling(20).std(ddof=1))
emit("bollinger_lower", 20, sma - 2 * close.rolling(20).std(ddof=1))

previous = close.shift(1)
true_high = pd.concat([high, previous], axis=1).max(axis=1, skipna=False)
true_low = pd.concat([low, previous], axis=1).min(axis=1, skipna=False)
ranges = (true_high - true_low).rolling(14).sum()
span = true_high.rolling(14).max() - true_low.rolling(14).min()
emit("chop", 14, 100 * np.log10(ranges / span) / np.log10(14))

k = (close - low.rolling(5).min()) / (high.rolling(5).max() - low.rolling(5).min()) * 100
emit("stoch_k", 5, k)
emit("stoch_d", 3, k.rolling(3).mean())
emit("stoch_slow", 3, k.rolling(3).mean().rolling(3).mean())

change = close.diff()
gain = change.clip(lower=0).ewm(alpha=1 / 14, adjust=False).mean()
loss = (-change).clip(lower=0).ewm(alpha=1 / 14, adjust=False).mean()
emit("rsi", 14, 100 - 100 / (1 + gain / loss), WARM, BARS)

macd = close.ewm(span=12, adjust=False).mean() - close.ewm(span=26, adjust=False).mean()
signal = macd.ewm(span=9, adjust=False).mean()
emit("macd", 12, macd, WARM, BARS)
emit("macd_signal", 9, signal, WARM, BARS)
emit("macd_difference", 26, macd - signal, WARM, BARS)

for name, n, bar, value in rows:
    print(f"{name},{n},{bar},{value!r}")
