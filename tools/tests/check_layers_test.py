#!/usr/bin/env python3
"""The layer check over small trees: each wrong-way include is named, right-way ones pass."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_layers  # noqa: E402

CASES = [
    # (file, include, caught)
    ("platform/base/file.cpp", "<QString>", True),
    ("platform/base/file.cpp", '"platform/ui/window.h"', True),
    ("kqoapi/api/a.cpp", '"plotmere/core/series/series.h"', True),
    ("zeb/core/z.cpp", '"plotmere/core/series/series.h"', True),
    ("plotmere/core/math/m.cpp", '"plotmere/studies/study.h"', True),
    ("plotmere/core/math/m.cpp", '"plotmere/shell/main_frame.h"', True),
    ("plotmere/core/cache/c.cpp", '"platform/ui/message_queue.h"', True),
    ("plotmere/core/math/m.cpp", "<QString>", True),
    ("plotmere/core/math/m.cpp", '"plotmere/core_ui/styles/plot_style.h"', True),
    ("plotmere/core_ui/styles/s.cpp", '"platform/ui/gdi/device_context.h"', False),
    ("plotmere/core_ui/styles/s.cpp", '"plotmere/dialogs/style_dialogs.h"', True),
    ("plotmere/dialogs/d.cpp", '"plotmere/core_ui/styles/plot_style.h"', False),
    ("plotmere/studies/s.cpp", '"plotmere/chart_window/chart_wnd.h"', True),
    ("plotmere/studies/s.cpp", '"plotmere/windows/quote_sheet.h"', True),
    ("plotmere/charts/plot/p.cpp", '"plotmere/studies/study.h"', True),
    ("plotmere/windows/w.cpp", '"plotmere/shell/main_frame.h"', True),
    ("plotmere/studies/s.cpp", '"plotmere/charts/plot/pen.h"', False),
    ("plotmere/chart_window/c.cpp", '"plotmere/studies/study.h"', False),
    ("plotmere/shell/f.cpp", '"plotmere/server/connection.h"', False),
    ("platform/ui/w.cpp", "<QWidget>", False),
    ("platform/base/file.cpp", "<vector>", False),
    ("plotmere/core/tests/t.cpp", '"plotmere/shell/main_frame.h"', False),
    ("plotmere/charts/tools/line.cpp", '"plotmere/studies/study.h"', True),
    ("bench/b.cpp", '"plotmere/shell/main_frame.h"', False),
    ("plotmere/core/cache/c.cpp", '"zeb/zeb.h"', True),
    ("plotmere/core/cache/c.cpp", '"plotmere/feed/quote.h"', True),
    ("plotmere/feed/quote.cpp", '"zeb/zeb.h"', False),
    ("plotmere/feed/tests/t.cpp", '"zeb/fake/fake_adapter.h"', False),
    ("plotmere/windows/w.cpp", '"zeb/zeb.h"', True),
    ("plotmere/shell/f.cpp", '"zeb/zeb.h"', True),
    ("plotmere/windows/w.cpp", '"plotmere/feed/quote.h"', False),
    ("plotmere/studies/s.cpp", '"plotmere/feed/quote.h"', True),
    ("services/market/m.cpp", '"industries/industry_tables.h"', False),
    ("plotmere/server/sectors/s.cpp", '"industries/industry_tables.h"', False),
    ("industries/i.cpp", '"platform/base/folders.h"', True),
    ("industries/i.cpp", '"services/market/market_data.h"', True),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_case(self):
        for source, include, caught in CASES:
            with self.subTest(source=source, include=include), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, source)
                os.makedirs(os.path.dirname(path))
                with open(path, "w") as file:
                    file.write(f"#pragma once\n#include {include}\n")
                faults = list(check_layers.wrong_way_includes(root))
                self.assertEqual(bool(faults), caught, faults)
                if caught:
                    self.assertTrue(faults[0].startswith(f"{source}:2: "), faults[0])

    def test_this_tree_keeps_its_layers(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        self.assertEqual(list(check_layers.wrong_way_includes(root)), [])


if __name__ == "__main__":
    unittest.main()
