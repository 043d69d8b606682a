# Independent references for the drive-iteration tests, in numpy:
#   exp <path> <rows> <cols> <lines> <deltaF> <kind> <param>
#       writes an expanded inverse as an RPC III matrix file (MATRIX_TYPE 15, column-major cells
#       of LINES float (re, im) pairs after the header blocks); kind identity | gain | shift:
#       H = I, H = param * I, H = I * exp(-2 pi i k param / (2 LINES)) (a delay of param samples).
#   pass <json>
#       the block pass: each block of L samples at L/2 of a zero frame of 2L, through H, frame
#       sample j added at block start - L/2 + j, the drive (k + 1) * L samples long.
import json
import struct
import sys

import numpy as np


def record(key, value):
    k = key.encode('ascii')[:32].ljust(32, b'\0')
    v = str(value).encode('ascii')[:96].ljust(96, b'\0')
    return k + v


def write_exp(path, rows, cols, lines, delta_f, kind, param):
    recs = [('FORMAT', 'BINARY_IEEE_LITTLE_END'), ('NUM_HEADER_BLOCKS', 0), ('NUM_PARAMS', 0),
            ('FILE_TYPE', 'MATRIX'), ('MATRIX_TYPE', 15), ('MATRIX_STORE', 2),
            ('DATA_TYPE', 'FLOATING_POINT'), ('DELTA_F', '%f' % delta_f), ('LINES', lines),
            ('ROWS', rows), ('COLUMNS', cols), ('PARTITIONS', 1)]
    for r in range(1, rows + 1):
        recs += [('DESC.ROW_%d' % r, 'Drive%d' % r), ('UNITS.ROW_%d' % r, 'mm')]
    for c in range(1, cols + 1):
        recs += [('DESC.COL_%d' % c, 'Resp%d' % c), ('UNITS.COL_%d' % c, 'N')]
    blocks = (len(recs) * 128 + 511) // 512
    recs[1] = ('NUM_HEADER_BLOCKS', blocks)
    recs[2] = ('NUM_PARAMS', len(recs))
    head = b''.join(record(k, v) for k, v in recs).ljust(blocks * 512, b'\0')
    k = np.arange(lines)
    if kind == 'identity':
        diag = np.ones(lines, complex)
    elif kind == 'gain':
        diag = np.full(lines, float(param), complex)
    else:
        diag = np.exp(-2j * np.pi * k * float(param) / (2 * lines))
    data = bytearray()
    for c in range(cols):
        for r in range(rows):
            cell = diag if r == c else np.zeros(lines, complex)
            pairs = np.empty(2 * lines, '<f4')
            pairs[0::2] = cell.real
            pairs[1::2] = cell.imag
            data += pairs.tobytes()
    with open(path, 'wb') as f:
        f.write(head + bytes(data))


def read_exp(path):
    raw = open(path, 'rb').read()
    head = {}
    for i in range(0, len(raw), 128):
        key = raw[i:i + 32].split(b'\0')[0].decode('ascii', 'replace')
        if not key:
            break
        head[key] = raw[i + 32:i + 128].split(b'\0')[0].decode('ascii', 'replace')
        if 'NUM_HEADER_BLOCKS' in head and i + 128 >= int(head['NUM_HEADER_BLOCKS']) * 512:
            break
    rows, cols, lines = int(head['ROWS']), int(head['COLUMNS']), int(head['LINES'])
    start = int(head['NUM_HEADER_BLOCKS']) * 512
    H = np.zeros((rows, cols, lines), complex)
    for c in range(cols):
        for r in range(rows):
            off = start + (c * rows + r) * lines * 8
            v = np.frombuffer(raw[off:off + lines * 8], '<f4').astype(float)
            H[r, c] = v[0::2] + 1j * v[1::2]
    return H


def padded(a, n):
    out = np.empty((a.shape[0], n))
    m = min(n, a.shape[1])
    out[:, :m] = a[:, :m]
    out[:, m:] = a[:, m - 1:m]  # an RPC III file repeats its last sample
    return out


def block_pass(args):
    H = read_exp(args['exp'])
    R, S, L = H.shape
    F, h = 2 * L, L // 2
    total = args['total']
    desired = np.fromfile(args['desired'], '<f8').reshape(S, -1)
    k = -(-total // L)
    e = padded(desired, k * L)
    if args.get('oldResponse'):
        e = e - padded(np.fromfile(args['oldResponse'], '<f8').reshape(S, -1), k * L)
    gains = np.array(args.get('gains', []), float)
    if not args.get('gainsOnDrives', True):
        e = e * gains[:, None]
    length = (k + 1) * L
    acc = np.zeros((R, length + 2 * L))
    for b in range(k):
        frame = np.zeros((S, F))
        frame[:, h:h + L] = e[:, b * L:(b + 1) * L]
        X = np.fft.rfft(frame, axis=1) / F
        Y = np.zeros((R, L + 1), complex)
        Y[:, :L] = np.einsum('rci,ci->ri', H, X[:, :L])
        Y[:, 0] = H[:, :, 0].real @ X[:, 0].real
        y = np.fft.irfft(Y, F, axis=1) * F
        if args.get('gainsOnDrives', True) and len(gains):
            y = y * gains[:, None]
        acc[:, b * L:b * L + F] += y  # index = drive sample + L/2
    drive = acc[:, h:h + length]
    if args.get('oldDrive'):
        drive = drive + padded(np.fromfile(args['oldDrive'], '<f8').reshape(R, -1), length)
    drive.astype('<f8').tofile(args['out'])


if sys.argv[1] == 'exp':
    write_exp(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6]),
              sys.argv[7], sys.argv[8])
elif sys.argv[1] == 'pass':
    block_pass(json.loads(open(sys.argv[2]).read()))
