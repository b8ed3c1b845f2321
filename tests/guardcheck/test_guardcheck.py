#!/usr/bin/env python3
"""Cases of the guarded-connection check: what it must report and what it must let pass."""

import importlib.util
import os
import sys
import tempfile
import textwrap
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-guarded-connections.py")
loader_spec = importlib.util.spec_from_file_location("guardcheck", CHECKER)
guardcheck = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(guardcheck)

HEADER = """
#pragma once
#include <QObject>
namespace kraeved {
class Owner : public QObject {
    Q_OBJECT
public:
    enum class Kind { A, B };
    void refresh();
Q_SIGNALS:
    void changed(int value);
    void closed();
private:
    void hidden();
};
class Other : public QObject {
    Q_OBJECT
signals:
    void refresh();
};
}
"""

# (name, body of a function in a .cpp, the lines (from 1) the check must report)
CASES = [
    ("guarded lambda", """
        connect(a, &QPushButton::clicked, this, guard(&w, [this] { run(); }));
     """, []),
    ("guarded lambda over lines, commas inside", """
        connect(a, &QComboBox::activated, this,
                guard(&w, [this, x = f(1, 2)](int i) {
                    run(i, x);
                }));
     """, []),
    ("guarded member function", """
        connect(a, &Owner::changed, b, guard(&w, b, &Owner::refresh));
     """, []),
    ("raw lambda over lines, reported at the call", """
        int x = 0;
        connect(a, &QTimer::timeout,
                this,
                [this] { tick(); });
     """, [2]),
    ("raw member function", """
        connect(a, &QAction::triggered, b, &Owner::refresh);
     """, [1]),
    ("raw lambda without receiver", """
        QObject::connect(a, &QLineEdit::textChanged, [](const QString &t) { use(t); });
     """, [1]),
    ("forwarding to a signal of the program", """
        connect(box, &QCheckBox::toggled, this, &Owner::changed);
        connect(box, &QPushButton::clicked, this, &kraeved::Owner::closed);
     """, []),
    ("a method of one class named like another's signal", """
        connect(box, &QCheckBox::toggled, this, &Owner::refresh);
     """, [1]),
    ("a lambda that only emits", """
        connect(box, &QCheckBox::toggled, this, [this](bool on) { Q_EMIT changed(on ? 1 : 0); });
     """, []),
    ("a lambda that emits and does more", """
        connect(box, &QCheckBox::toggled, this, [this](bool on) { run(); Q_EMIT changed(1); });
     """, [1]),
    ("names of slots as strings", """
        connect(a, SIGNAL(clicked()), b, SLOT(run()));
     """, [1]),
    ("comments, strings and disconnect are no calls", """
        // connect(a, &QTimer::timeout, this, [this] { tick(); });
        /* connect(a, &QTimer::timeout, this, &X::run); */
        const char *text = "connect(a, b, c, d)"; QString t = u"connect("_s;
        disconnect(a, &QTimer::timeout, this, nullptr);
        const int n = 1'000; char c = ')';
     """, []),
    ("timers: one raw, one guarded, one inside a guard", """
        QTimer::singleShot(0, this, [this] { run(); });
        QTimer::singleShot(10, this, guard(&w, [this] {
            QTimer::singleShot(0, [this] { run(); });
        }));
     """, [1, 3]),
    ("a posted call", """
        QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, guard(this, this, &Owner::refresh), Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, [this] { Q_EMIT closed(); }, Qt::QueuedConnection);
     """, [1]),
    ("event handlers: unguarded ones reported, guarded and drawing ones not", """
        bool Owner::eventFilter(QObject *, QEvent *e) { load(); return false; }
        void Owner::keyPressEvent(QKeyEvent *e)
        {
            runGuarded(this, [&] { load(e->key()); });
        }
        void Owner::paintEvent(QPaintEvent *) { draw(); }
        bool eventFilter(QObject *watched, QEvent *event) override;
        class Inline : public QWidget {
            void mousePressEvent(QMouseEvent *) override
            {
                load();
            }
        };
     """, [1, 9]),
    ("a timer's own connection", """
        timer->callOnTimeout(this, [this] { run(); });
        timer.callOnTimeout(this, guard(&w, [this] { run(); }));
     """, [1]),
]


class GuardCheck(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "app"))
            with open(os.path.join(root, "app", "owner.h"), "w", encoding="utf-8") as f:
                f.write(HEADER)
            signals = guardcheck.collect_signals(root, ["app/owner.h"])
            for name, body, expected in CASES:
                with self.subTest(name):
                    # Line 1 is the body's first line.
                    source = textwrap.dedent(body).strip("\n") + "\n"
                    with open(os.path.join(root, "app", "case.cpp"), "w", encoding="utf-8") as f:
                        f.write(source)
                    found = guardcheck.check_file(root, "app/case.cpp", signals)
                    self.assertEqual(sorted(line for _, line, *_ in found), expected,
                                     "\n".join(map(str, found)))

    def test_signals_of_the_headers(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "owner.h"), "w", encoding="utf-8") as f:
                f.write(HEADER)
            self.assertEqual(guardcheck.collect_signals(root, ["owner.h"]),
                             {("Owner", "changed"), ("Owner", "closed"), ("Other", "refresh")})


if __name__ == "__main__":
    unittest.main()
