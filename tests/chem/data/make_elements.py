#!/usr/bin/python3
# Writes rdkit_elements.txt once: RDKit's symbol, standard atomic weight and the mass of the
# isotope our element table names for each element 1..103 (Debian's python3-rdkit).
# Run: /usr/bin/python3 make_elements.py NOMINAL... (the table's mass numbers, 1..103 in order)
import sys
from rdkit import Chem
pt = Chem.GetPeriodicTable()
nominal = [int(a) for a in sys.argv[1:]]
with open("rdkit_elements.txt", "w") as f:
    f.write("# Z symbol atomic-weight mass-number mass-of-that-isotope (0 when RDKit has none)\n")
    for z in range(1, 104):
        a = nominal[z - 1]
        m = pt.GetMassForIsotope(z, a)
        f.write("%d %s %.6f %d %.6f\n" % (z, pt.GetElementSymbol(z), pt.GetAtomicWeight(z), a, m))
