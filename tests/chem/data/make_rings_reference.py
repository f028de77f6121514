#!/usr/bin/python3
# Writes the ring, fragment and substructure fixtures of the chemistry tests once, with RDKit:
#   rings_set.sdf / rings_reference.txt   ring systems (kekulized), their SSSR and symmetrized
#                                         SSSR sizes and each atom's smallest ring size
#   frag_set.sdf / frag_reference.txt     molecules and SMARTS counts of fragment groups
#   subs_targets.sdf, subs_queries.sdf, subs_reference.txt
#                                         100 (query, target) pairs with RDKit's substructure
#                                         answer without and with bond types
# Needs Debian's python3-rdkit; run from this folder: /usr/bin/python3 make_rings_reference.py
import random
from rdkit import Chem
from rdkit.Chem import AllChem

def kek(smi):
    m = Chem.MolFromSmiles(smi)
    Chem.Kekulize(m, clearAromaticFlags=True)
    AllChem.Compute2DCoords(m, sampleSeed=1)
    return m

def write_sdf(name, mols):
    w = Chem.SDWriter(name)
    w.SetKekulize(False)
    for title, m in mols:
        m.SetProp("_Name", title)
        w.write(m)
    w.close()

RINGS = [
    ("benzene", "c1ccccc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("steroid", "C1CCC2C(C1)CCC1C2CCC2CCCC12"),
    ("spiro", "C1CCC2(C1)CCCC2"),
    ("norbornane", "C1CC2CCC1C2"),
    ("bicyclooctane", "C1CC2CCC1CC2"),
    ("cubane", "C12C3C4C1C5C2C3C45"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("cyclopropane", "C1CC1"),
    ("propane", "CCC"),
    ("biphenyl", "c1ccc(cc1)-c1ccccc1"),
    ("indole", "c1ccc2[nH]ccc2c1"),
]
ring_rows = []
for name, smi in RINGS:
    m = kek(smi)
    sssr = sorted(len(r) for r in Chem.GetSSSR(m))
    sym = sorted(len(r) for r in Chem.GetSymmSSSR(m))
    ri = m.GetRingInfo()
    minsz = [ri.MinAtomRingSize(a.GetIdx()) for a in m.GetAtoms()]
    ring_rows.append((name, m.GetNumAtoms(), sssr, sym, minsz))
write_sdf("rings_set.sdf", [(n, kek(s)) for n, s in RINGS])
with open("rings_reference.txt", "w") as f:
    f.write("# name atoms | GetSSSR sizes | GetSymmSSSR sizes | MinAtomRingSize per atom\n")
    for name, n, a, b, c in ring_rows:
        f.write("%s %d | %s | %s | %s\n" % (name, n, " ".join(map(str, a)), " ".join(map(str, b)),
                                            " ".join(map(str, c))))

# Fragment groups whose SMARTS mean what the counts mean for hydrogen-free tables; counted by
# distinct first (central) atom.
GROUPS = [
    ("COOH", "[C;D3](=O)-[O;D1]"),
    ("COO", "[C;D3](=O)-[O;D2]"),
    ("AnyCO", "[C;D1,D2,D3]=O"),
    ("AnyOH", "[O;D1]-*"),
    ("PhOH", "[O;D1]-[#6]:,=,-[#6]"),  # placeholder, replaced below for kekulized input
    ("NH2", "[N;D1]-[!#7;!$([#6]=O)]"),
    ("NHR", "[N;D2](-[!#7;!$([#6]=O)])-[!#7;!$([#6]=O)]"),
    ("NR2", "[N;D3](-[!#7;!$([#6]=O)])(-[!#7;!$([#6]=O)])-[!#7;!$([#6]=O)]"),
    ("CN", "[C;D2]#N"),
    ("CHO", "[C;D1,D2]=O"),
    ("COX", "[C;D1,D2,D3](=O)[Cl,Br,I]"),
    ("AnySO", "[S;D1,D2,D3]=O"),
    ("OCH3", "[O;D2]-[C;D1]"),
    ("XCnt", "[Cl,Br]"),
    ("NBranch", "[D3,D4,D5,D6]"),
]
GROUPS = [g for g in GROUPS if g[0] != "PhOH"]
FRAGS = [
    ("acetic_acid", "CC(=O)O"), ("methyl_acetate", "CC(=O)OC"), ("acetone", "CC(C)=O"),
    ("acetaldehyde", "CC=O"), ("ethanol", "CCO"), ("methylamine", "CN"),
    ("dimethylamine", "CNC"), ("trimethylamine", "CN(C)C"), ("acetamide", "CC(N)=O"),
    ("acetonitrile", "CC#N"), ("acetyl_chloride", "CC(Cl)=O"), ("dmso", "CS(C)=O"),
    ("dimethyl_ether", "COC"), ("anisole", "COc1ccccc1"), ("bromochloromethane", "ClCBr"),
    ("isobutane", "CC(C)C"), ("glycine", "NCC(=O)O"), ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"),
    ("hydrazine_methyl", "CNN"), ("urea", "NC(N)=O"),
]
write_sdf("frag_set.sdf", [(n, kek(s)) for n, s in FRAGS])
with open("frag_reference.txt", "w") as f:
    f.write("# name then count per group: " + " ".join(g for g, _ in GROUPS) + "\n")
    pats = [(g, Chem.MolFromSmarts(s)) for g, s in GROUPS]
    for name, smi in FRAGS:
        m = kek(smi)
        counts = [len({t[0] for t in m.GetSubstructMatches(p, uniquify=False)}) for _, p in pats]
        f.write(name + " " + " ".join(map(str, counts)) + "\n")

TARGETS = [
    ("t_toluene", "Cc1ccccc1"), ("t_phenol", "Oc1ccccc1"), ("t_cyclohexane", "C1CCCCC1"),
    ("t_cyclohexene", "C1=CCCCC1"), ("t_naphthalene", "c1ccc2ccccc2c1"),
    ("t_aspirin", "CC(=O)Oc1ccccc1C(=O)O"), ("t_caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("t_ibuprofen", "CC(C)Cc1ccc(cc1)C(C)C(=O)O"), ("t_glycine", "NCC(=O)O"),
    ("t_ethanolamine", "NCCO"), ("t_chlorobenzene", "Clc1ccccc1"),
    ("t_dichloroethane", "ClCCCl"), ("t_acetonitrile", "CC#N"), ("t_pyridine", "c1ccncc1"),
    ("t_decalin", "C1CCC2CCCCC2C1"), ("t_norbornane", "C1CC2CCC1C2"),
    ("t_cubane", "C12C3C4C1C5C2C3C45"), ("t_paracetamol", "CC(=O)Nc1ccc(O)cc1"),
    ("t_hexane", "CCCCCC"), ("t_butadiene", "C=CC=C"),
]
QUERIES = [
    ("q_methanol", "CO"), ("q_ethyl", "CC"), ("q_carbonyl", "C=O"), ("q_acid", "CC(=O)O"),
    ("q_ring6", "C1CCCCC1"), ("q_ring6ene", "C1=CCCCC1"), ("q_ring5", "C1CCCC1"),
    ("q_benzene", "c1ccccc1"), ("q_amine", "CN"), ("q_aminoethanol", "NCCO"),
    ("q_chloroethyl", "CCCl"), ("q_nitrile", "C#N"), ("q_isopropyl", "CC(C)C"),
    ("q_ring4", "C1CCC1"), ("q_amide", "CC(=O)N"), ("q_pyridine", "c1ccncc1"),
    ("q_ethene", "C=C"), ("q_propane", "CCC"), ("q_ester", "COC=O"), ("q_butane", "CCCC"),
]
def smarts(m, bonds):
    q = Chem.RWMol(m)
    s = Chem.MolToSmarts(m)
    # Atoms by element only, bonds either by kekulé type or any.
    qm = Chem.RWMol()
    for a in m.GetAtoms():
        qm.AddAtom(Chem.AtomFromSmarts("[#%d]" % a.GetAtomicNum()))
    sym = {Chem.BondType.SINGLE: "-", Chem.BondType.DOUBLE: "=", Chem.BondType.TRIPLE: "#"}
    txt = []
    return None

def query_mol(m, bonds):
    sym = {Chem.BondType.SINGLE: "-", Chem.BondType.DOUBLE: "=", Chem.BondType.TRIPLE: "#"}
    qm = Chem.RWMol()
    for a in m.GetAtoms():
        qm.AddAtom(Chem.AtomFromSmarts("[#%d]" % a.GetAtomicNum()))
    for b in m.GetBonds():
        qb = Chem.BondFromSmarts(sym[b.GetBondType()] if bonds else "~")
        qm.AddBond(b.GetBeginAtomIdx(), b.GetEndAtomIdx(), Chem.BondType.UNSPECIFIED)
        qm.ReplaceBond(qm.GetNumBonds() - 1, qb)
    return qm

write_sdf("subs_targets.sdf", [(n, kek(s)) for n, s in TARGETS])
write_sdf("subs_queries.sdf", [(n, kek(s)) for n, s in QUERIES])
rng = random.Random(34)
pairs = [(qi, ti) for qi in range(len(QUERIES)) for ti in range(len(TARGETS))]
rng.shuffle(pairs)
pairs = sorted(pairs[:100])
with open("subs_reference.txt", "w") as f:
    f.write("# query target | RDKit match without bond types | with kekulé bond types\n")
    for qi, ti in pairs:
        q = kek(QUERIES[qi][1])
        t = kek(TARGETS[ti][1])
        a = t.HasSubstructMatch(query_mol(q, False))
        b = t.HasSubstructMatch(query_mol(q, True))
        f.write("%d %d %d %d\n" % (qi + 1, ti + 1, int(a), int(b)))
