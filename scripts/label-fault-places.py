#!/usr/bin/env python3
"""Labels the operations that can fault and carry no place yet.

    scripts/label-fault-places.py src/power/new_file.cpp=46 ...
    scripts/label-fault-places.py --test src/power/new_file_test.cpp ...

Each call of a checked helper or a console operation without a place gets the
next unused label of its file (place(S)), and the file its number
(constexpr FaultPlaces place{F}) unless it has one; F must be a number no other
file has (README, Fault places). A test file passes testPlace instead. The
compiler finds every call missed: the place has no default. Format afterwards.
"""
import re, sys

FREE = ['store', 'storeHot', 'divide', 'ln', 'squareRoot', 'power', 'exponential',
        'wholeNumber', 'raiseFault', 'parseNumber']
MEMBER = ['moveCursor', 'showAt', 'showValueAt', 'askAt', 'ask', 'printerText',
          'printerNumber', 'printerNewline', 'printerFinish']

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

def label_test_file(path):
    s = open(path).read()
    mask = code_mask(s)
    pattern = re.compile(r'(?<![\w.>:])(%s)\(|(?<=[.])(%s)\(' % ('|'.join(FREE), '|'.join(MEMBER)))
    inserts = []
    for m in pattern.finditer(s):
        if not mask[m.start()]: continue
        if m.group(1):
            before = s[max(0, m.start() - 40):m.start()]
            if re.search(r'\b(float|double|int|void|bool|auto)\s+$', before): continue
        open_at = m.end() - 1
        close_at = close_paren(s, mask, open_at)
        arg = last_arg(s, mask, open_at, close_at)
        if arg in ('where', 'testPlace') or arg.startswith('place(') or arg.startswith('Place{'): continue
        inserts.append((close_at, 'testPlace' if arg == '' else ', testPlace'))
    for close_at, text in sorted(inserts, reverse=True):
        s = s[:close_at] + text + s[close_at:]
    # The shared console test support declares it already.
    if inserts and 'constexpr Place testPlace' not in s and 'console_test_support.h' not in s:
        anchor = 'namespace {\n' if 'namespace {\n' in s else 'namespace hene {\n'
        s = s.replace(anchor, anchor + '\n// What a test asks of the program raises its faults at no place of the program.\nconstexpr hene::Place testPlace{0};\n', 1)
    open(path, 'w').write(s)
    return len(inserts)

def label_file(path, file_number):
    s = open(path).read()
    mask = code_mask(s)
    pattern = re.compile(r'(?<![\w.>:])(%s)\(|(?<=[.])(%s)\(' % ('|'.join(FREE), '|'.join(MEMBER)))
    used = [int(m) for m in re.findall(r'\bplace\((\d+)\)', s)]
    label = max(used, default=0)
    inserts = []
    for m in pattern.finditer(s):
        if not mask[m.start()]: continue
        name = m.group(1) or m.group(2)
        if m.group(1):
            # a declaration or definition: a type name right before
            before = s[max(0, m.start() - 40):m.start()]
            if re.search(r'\b(float|double|int|void|bool|auto)\s+$', before): continue
        open_at = m.end() - 1
        close_at = close_paren(s, mask, open_at)
        arg = last_arg(s, mask, open_at, close_at)
        if arg == 'where' or arg.startswith('place(') or arg.startswith('Place{'): continue
        inserts.append((m.start(), close_at, arg == ''))
    # labels in order of the call's start
    inserts.sort()
    labelled = []
    for start, close_at, empty in inserts:
        label += 1
        labelled.append((close_at, ('place(%d)' if empty else ', place(%d)') % label))
    for close_at, text in sorted(labelled, reverse=True):
        s = s[:close_at] + text + s[close_at:]
    if labelled and not re.search(r'constexpr FaultPlaces place\{', s):
        s = s.replace('namespace hene {\n',
                      'namespace hene {\n\nconstexpr FaultPlaces place{%d};  // this file\'s fault places\n' % file_number, 1)
    open(path, 'w').write(s)
    return len(labelled)

if __name__ == '__main__':
    if sys.argv[1] == '--test':
        for path in sys.argv[2:]: print(path, label_test_file(path))
        sys.exit()
    for arg in sys.argv[1:]:
        path, number = arg.split('=')
        print(path, label_file(path, int(number)))
