#!/usr/bin/python3
# Writes the molecule fixtures of the chemistry tests once: each SMILES as a V2000 molfile and
# as one record of an SD file written by RDKit, and a table of what RDKit and Open Babel read
# from those files (atoms, bonds, charges, isotopes, formula, monoisotopic mass).
# Needs Debian's python3-rdkit and openbabel; run from this folder: /usr/bin/python3 make_reference.py
import subprocess
from rdkit import Chem
from rdkit.Chem import AllChem, Descriptors, rdMolDescriptors

# name, SMILES, kekulize when writing (False keeps aromatic bonds as type 4)
MOLECULES = [
    ("ethanol", "CCO", True),
    ("acetic_acid", "CC(=O)O", True),
    ("benzene", "c1ccccc1", True),
    ("benzene_arom", "c1ccccc1", False),
    ("pyridine_arom", "c1ccncc1", False),
    ("toluene_arom", "Cc1ccccc1", False),
    ("chlorobenzene", "Clc1ccccc1", True),
    ("acetonitrile", "CC#N", True),
    ("ammonium", "[NH4+]", True),
    ("acetate", "CC(=O)[O-]", True),
    ("ethylammonium", "CC[NH3+]", True),
    ("tetramethylammonium", "C[N+](C)(C)C", True),
    ("glycine_zwitterion", "[NH3+]CC(=O)[O-]", True),
    ("nitromethane", "C[N+](=O)[O-]", True),
    ("methyl_cation", "[CH3+]", True),
    ("methyl_anion", "[CH3-]", True),
    ("borohydride", "[BH4-]", True),
    ("pyridinium_arom", "c1cc[nH+]cc1", False),
    ("methyl_isocyanide", "C[N+]#[C-]", True),
    ("methane_13c", "[13CH4]", True),
    ("bromobenzene_81", "[81Br]c1ccccc1", True),
    ("chloroform_d", "[2H]C(Cl)(Cl)Cl", True),
    ("heavy_water", "[2H]O[2H]", True),
    ("methanol_t", "[3H]OC", True),
    ("dimethyl_sulfoxide", "CS(C)=O", True),
    ("phosphoric_acid", "OP(O)(O)=O", True),
    ("sodium_chloride", "[Na+].[Cl-]", True),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", True),
]

# Open Babel's formula (it merges isotopes), atom and bond counts of the same file.
def obabel(path):
    out = subprocess.run(["obabel", "-imol", path, "-otxt", "--append", "formula atoms bonds"],
                         capture_output=True, text=True)
    return " ".join(out.stdout.split()[1:])

rows = []
sd = Chem.SDWriter("rdkit_set.sdf")
for i, (name, smi, kek) in enumerate(MOLECULES):
    m = Chem.MolFromSmiles(smi)
    AllChem.Compute2DCoords(m)
    m.SetProp("_Name", name)
    block = Chem.MolToMolBlock(m, kekulize=kek)
    with open(name + ".mol", "w") as f:
        f.write(block)
    m.SetProp("MELTP", "%d.5" % (i + 10))
    m.SetProp("CAS_RN", "7732-18-5")
    sd.SetKekulize(kek)
    sd.write(m)
    back = Chem.MolFromMolFile(name + ".mol", removeHs=False)
    raw = Chem.MolFromMolFile(name + ".mol", removeHs=False, sanitize=False)
    atoms = " ".join(str(a.GetAtomicNum()) for a in back.GetAtoms())
    charges = " ".join(str(a.GetFormalCharge()) for a in back.GetAtoms())
    isotopes = " ".join(str(a.GetIsotope()) for a in back.GetAtoms())
    bonds = " ".join("%d-%d:%d" % (b.GetBeginAtomIdx() + 1, b.GetEndAtomIdx() + 1,
                                   4 if b.GetBondType() == Chem.BondType.AROMATIC else int(b.GetBondTypeAsDouble()))
                     for b in raw.GetBonds())
    formula = rdMolDescriptors.CalcMolFormula(back, True, True)
    plain = Chem.Mol(back)
    for a in plain.GetAtoms():
        a.SetIsotope(0)
    mass = Descriptors.ExactMolWt(plain)
    rows.append((name, atoms, charges, isotopes, bonds, formula, "%.6f" % mass,
                 obabel(name + ".mol")))
sd.close()
with open("rdkit_reference.txt", "w") as f:
    f.write("# name | atomic numbers | charges | isotopes (0 natural) | bonds a-b:type | RDKit formula "
            "(isotopes apart) | RDKit exact mass without isotopes | Open Babel formula, atoms, bonds\n")
    for r in rows:
        f.write(" | ".join(r) + "\n")
