#!/usr/bin/env python3
"""Writes the benchmark package's files into the folder given: about 200 MB
in about 3000 files (two large files, ordinary text, incompressible media,
tiny and empty files), the same bytes on every run. Prints the count and size.
A second argument, a number, changes the bytes and sizes but not the names:
an older version of the same package."""
import os, random, sys
root = sys.argv[1]
rng = random.Random(20240611 + (int(sys.argv[2]) if len(sys.argv) > 2 else 0))
words = [''.join(rng.choice('abcdefghijklmnopqrstuvwxyzéèà') for _ in range(rng.randint(2, 9)))
         for _ in range(3000)]
base = ' '.join(rng.choice(words) + ('\n' if rng.random() < 0.08 else '') for _ in range(400000)).encode()

def text(n, seed):
    out, pos = [], (seed * 7919) % len(base)
    while n > 0:
        take = min(n, 4096, len(base) - pos)
        out.append(base[pos:pos + take]); n -= take
        pos = (pos + take + seed * 131) % len(base)
    return b''.join(out)

def put(rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)

put('data/base1.dat', text(40 << 20, 1))          # two large files
put('data/base2.dat', text(40 << 20, 2))
count = 2
for i in range(2000):                               # ordinary compressible files
    put(f'app/module{i % 40:02d}/file{i:04d}.txt', text(rng.randint(1000, 90000), i + 3)); count += 1
for i in range(100):                                # incompressible: images, archives
    put(f'media/img{i:03d}.jpg', rng.randbytes(rng.randint(20000, 200000))); count += 1
for i in range(800):                                # tiny files
    put(f'conf/c{i % 20:02d}/t{i:04d}.ini', text(rng.randint(10, 500), i + 7)); count += 1
for i in range(100):                                # empty files
    put(f'conf/empty/e{i:03d}', b''); count += 1
size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(root) for f in fs)
print(f'{count} files, {size / 1e6:.1f} MB')
