#!/usr/bin/env python3
"""Labels the operations that can fault and carry no place yet.

    scripts/label-fault-places.py src/power/new_file.cpp=46 ...
    scripts/label-fault-places.py --test src/power/new_file_test.cpp ...

Each call of a checked helper or a console operation without a place gets the
next unused label of its file (place(S)), and the file its number
(constexpr FaultPlaces place{F}) unless it has one; F must be a number no other
file has (README, Fault places). A position written with literals is a Cell,
console.showAt({row, column}, ...), checked when compiled: it takes no place
and is left alone. A test file passes testPlace instead (the test support
header's, included where it is missing). The compiler finds every call missed:
the place has no default. Format afterwards.
"""
import re, sys

# The checked helpers, and the console's operations that take a place.
FREE = ['store', 'divide', 'ln', 'squareRoot', 'power', 'exponential', 'wholeNumber',
        'raiseFault', 'parseNumber']
MEMBER = ['moveCursor', 'showAt', 'showValueAt', 'askAt', 'ask', 'showCountLater',
          'printerText', 'printerNumber', 'printerNewline', 'printerFinish']
CALL = re.compile(r'(?<![\w.>:])(%s)\(|(?<=[.])(%s)\(' % ('|'.join(FREE), '|'.join(MEMBER)))

def code_mask(s):
    """True for characters that are code (not comment, string or char literal)."""
    mask = [True] * len(s)
    i = 0
    n = len(s)
    while i < n:
        if s.startswith('//', i):
            j = s.find('\n', i)
            j = n if j < 0 else j
            for k in range(i, j): mask[k] = False
            i = j
        elif s.startswith('/*', i):
            j = s.find('*/', i) + 2
            for k in range(i, j): mask[k] = False
            i = j
        elif s[i] == '"' or s[i] == "'":
            q = s[i]
            j = i + 1
            while s[j] != q:
                j += 2 if s[j] == '\\' else 1
            for k in range(i, j + 1): mask[k] = False
            i = j + 1
        else:
            i += 1
    return mask

def close_paren(s, mask, open_at):
    depth = 0
    for k in range(open_at, len(s)):
        if not mask[k]: continue
        if s[k] == '(': depth += 1
        elif s[k] == ')':
            depth -= 1
            if depth == 0: return k
    raise ValueError('unbalanced at %d' % open_at)

def last_arg(s, mask, open_at, close_at):
    depth = 0
    start = open_at + 1
    for k in range(open_at + 1, close_at):
        if not mask[k]: continue
        c = s[k]
        if c in '([{': depth += 1
        elif c in ')]}': depth -= 1
        elif c == ',' and depth == 0: start = k + 1
    return s[start:close_at].strip()

def unplaced_calls(s, mask):
    """(start, closing parenthesis, no arguments) of each call that takes a place and has none."""
    calls = []
    for m in CALL.finditer(s):
        if not mask[m.start()]: continue
        if m.group(1):
            # a declaration or definition: a type name right before
            before = s[max(0, m.start() - 40):m.start()]
            if re.search(r'\b(float|double|int|void|bool|auto)\s+$', before): continue
        open_at = m.end() - 1
        close_at = close_paren(s, mask, open_at)
        if s[open_at + 1:close_at].lstrip().startswith('{'): continue  # a Cell: checked when compiled
        arg = last_arg(s, mask, open_at, close_at)
        if arg in ('where', 'testPlace') or arg.startswith(('place(', 'Place{')): continue
        calls.append((m.start(), close_at, arg == ''))
    return calls

def label(path, file_number):
    """Labels a program file (file_number given) or a test file (None); returns the count."""
    s = open(path).read()
    mask = code_mask(s)
    label = max((int(m) for m in re.findall(r'\bplace\((\d+)\)', s)), default=0)
    inserts = []
    for start, close_at, empty in sorted(unplaced_calls(s, mask)):
        if file_number is None:
            text = 'testPlace'
        else:
            label += 1
            text = 'place(%d)' % label
        inserts.append((close_at, text if empty else ', ' + text))
    for close_at, text in sorted(inserts, reverse=True):
        s = s[:close_at] + text + s[close_at:]
    if inserts and file_number is None and '#include "test_support.h"' not in s:
        # testPlace is the test support header's
        last = [m.end() for m in re.finditer(r'^#include "[^"]+"\n', s, re.M)]
        at = last[-1] if last else 0
        s = s[:at] + '#include "test_support.h"\n' + s[at:]
    if inserts and file_number is not None and not re.search(r'constexpr FaultPlaces place\{', s):
        s = s.replace('namespace hene {\n', 'namespace hene {\n\nconstexpr FaultPlaces place{%d};'
                      '  // this file\'s number in the fault report (README)\n' % file_number, 1)
    open(path, 'w').write(s)
    return len(inserts)

if __name__ == '__main__':
    if sys.argv[1] == '--test':
        for path in sys.argv[2:]: print(path, label(path, None))
        sys.exit()
    for arg in sys.argv[1:]:
        path, number = arg.split('=')
        print(path, label(path, int(number)))
