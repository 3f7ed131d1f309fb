#!/usr/bin/env python3
"""The packing of the data the program carries (the skins and the engine image).

A packed block is the unpacked size as a u32 (little-endian), then sequences until
the block ends. Each sequence is a token byte, its literals and, except in the last
sequence, a back-reference:
  token     high four bits: literal count, low four bits: reference length - 4;
            a field of 15 continues in the bytes after it (after the token for the
            literal count, after the offset for the length), each added to it, until
            a byte below 255
  literals  copied as they are
  offset    u16, 1..65535: how far back in the unpacked bytes the reference starts;
            it may overlap the bytes it produces (offset 1 repeats one byte)
The last sequence has literals only, and the block ends right after them. The
decoder is engine/packed.cpp; `packing.py unpack IN OUT` is the same reading in
Python, so checks of the build can compare without it.
"""
import struct
import sys

MIN_MATCH = 4
MAX_OFFSET = 65535
# How many earlier places with the same four bytes are tried: more packs a little
# tighter and much slower.
CHAIN_DEPTH = 48
HASH_BITS = 16


def _count(out, n):
    """Appends a field's continuation bytes for n (n already less the 15)."""
    while n >= 255:
        out.append(255)
        n -= 255
    out.append(n)


def _sequence(out, literals, length, offset):
    lit = len(literals)
    code = None if length == 0 else length - MIN_MATCH
    token = min(lit, 15) << 4 | (0 if code is None else min(code, 15))
    out.append(token)
    if lit >= 15:
        _count(out, lit - 15)
    out += literals
    if code is not None:
        out += struct.pack("<H", offset)
        if code >= 15:
            _count(out, code - 15)


def _match_length(data, a, b, limit):
    """How many bytes from a equal those from b, at most limit (a < b)."""
    n = 0
    step = 32
    while n + step <= limit and data[a + n:a + n + step] == data[b + n:b + n + step]:
        n += step
    while n < limit and data[a + n] == data[b + n]:
        n += 1
    return n


def pack(data):
    """The packed block of data (bytes); the same data always packs the same."""
    data = bytes(data)
    size = len(data)
    out = bytearray(struct.pack("<I", size))
    mask = (1 << HASH_BITS) - 1
    head = {}
    prev = [-1] * size  # the previous place with the same hash

    def key(i):
        return (int.from_bytes(data[i:i + 4], "little") * 2654435761 >> 16) & mask

    def insert(i):
        k = key(i)
        prev[i] = head.get(k, -1)
        head[k] = i

    def best_at(i):
        limit = size - i
        if limit < MIN_MATCH:
            return 0, 0
        best_len, best_off = 0, 0
        cand = head.get(key(i), -1)
        depth = CHAIN_DEPTH
        while cand >= 0 and depth and i - cand <= MAX_OFFSET:
            # Only a place that would beat the best so far is measured in full.
            if data[cand + best_len] == data[i + best_len]:
                n = _match_length(data, cand, i, limit)
                if n > best_len:
                    best_len, best_off = n, i - cand
                    if n == limit:
                        break
            cand = prev[cand]
            depth -= 1
        return (best_len, best_off) if best_len >= MIN_MATCH else (0, 0)

    last = size - MIN_MATCH  # the last place whose four bytes can be hashed
    inserted = 0  # the places before this one are in the chains

    def insert_upto(n):
        nonlocal inserted
        for j in range(inserted, min(n, last + 1)):
            insert(j)
        inserted = max(inserted, n)

    i = anchor = 0
    while i < size:
        insert_upto(i)
        length, offset = best_at(i)
        if length and i < last:
            # One step of lazy matching: a longer match at the next byte wins.
            insert_upto(i + 1)
            nlen, noff = best_at(i + 1)
            if nlen > length:
                i += 1
                length, offset = nlen, noff
        if not length:
            i += 1
            continue
        _sequence(out, data[anchor:i], length, offset)
        i = anchor = i + length
        # Inside a long run every place hashes alike and only lengthens the chains:
        # keep just its end.
        if length > 64:
            inserted = max(inserted, i - 16)
    _sequence(out, data[anchor:], 0, 0)
    return bytes(out)


def unpack(block):
    """The bytes of a packed block; raises ValueError on a malformed one."""
    if len(block) < 4:
        raise ValueError("no size")
    size = struct.unpack_from("<I", block)[0]
    out = bytearray()
    p = 4

    def count(p, n):
        if n < 15:
            return p, n
        while True:
            if p >= len(block):
                raise ValueError("cut short")
            b = block[p]
            p += 1
            n += b
            if b < 255:
                return p, n

    while True:
        if p >= len(block):
            raise ValueError("cut short")
        token = block[p]
        p += 1
        p, lit = count(p, token >> 4)
        if p + lit > len(block):
            raise ValueError("literals cut short")
        out += block[p:p + lit]
        p += lit
        if p == len(block):
            break
        if p + 2 > len(block):
            raise ValueError("offset cut short")
        offset = struct.unpack_from("<H", block, p)[0]
        p += 2
        p, code = count(p, token & 15)
        length = code + MIN_MATCH
        if offset == 0 or offset > len(out):
            raise ValueError("offset before the start")
        start = len(out) - offset
        for k in range(length):
            out.append(out[start + k])
        if len(out) > size:
            raise ValueError("longer than its size")
    if len(out) != size:
        raise ValueError("not its size")
    return bytes(out)


def main():
    mode, source, target = sys.argv[1:4]
    data = open(source, "rb").read()
    result = pack(data) if mode == "pack" else unpack(data) if mode == "unpack" else None
    if result is None:
        sys.exit("packing.py: unknown mode " + mode)
    with open(target, "wb") as f:
        f.write(result)


if __name__ == "__main__":
    main()
