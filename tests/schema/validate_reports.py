#!/usr/bin/python3
"""Validates JSON documents of the command line against the schemas in a folder.

usage: validate_reports.py SCHEMA_DIR [--same A B]... DOCUMENT...

Each DOCUMENT is named NAME.KIND.json, KIND being the schema's name
(SCHEMA_DIR/KIND.schema.json: inspect, plan, ...). --same A B also requires
that two documents agree on everything but the absolute folder and the plan
(whose roots are the update tools installed), as the two builds must.
Validation uses python3-jsonschema (Debian's package).
"""
import json
import pathlib
import sys

import jsonschema


def load_schemas(folder):
    schemas = {}
    for path in sorted(pathlib.Path(folder).glob("*.schema.json")):
        schemas[path.name[: -len(".schema.json")]] = json.loads(path.read_text(encoding="utf-8"))
    return schemas


def validator_for(schema, schemas):
    store = {s["$id"]: s for s in schemas.values()}
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    return cls(schema, resolver=resolver)


def without_absolute_paths(document):
    # The plan goes too: it depends on the update tools installed, which the
    # native build never has; its package paths are relative by the schema.
    return {k: v for k, v in document.items() if k not in ("packageDir", "roots", "plan")}


def main(argv):
    schemas = load_schemas(argv[0])
    pairs, documents = [], []
    args = argv[1:]
    while args:
        if args[0] == "--same":
            pairs.append((args[1], args[2]))
            args = args[3:]
        else:
            documents.append(args[0])
            args = args[1:]
    failed = 0
    for name in documents:
        kind = pathlib.Path(name).name.split(".")[-2]
        if kind not in schemas:
            print(f"FAIL {name}: no schema {kind}.schema.json")
            failed += 1
            continue
        try:
            document = json.loads(pathlib.Path(name).read_text(encoding="utf-8"))
        except ValueError as error:
            print(f"FAIL {name}: not JSON: {error}")
            failed += 1
            continue
        errors = sorted(validator_for(schemas[kind], schemas).iter_errors(document), key=str)
        for error in errors[:5]:
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"FAIL {name}: at /{where}: {error.message}")
        failed += bool(errors)
        if not errors:
            print(f"ok   {name} ({kind})")
    for a, b in pairs:
        docs = [without_absolute_paths(json.loads(pathlib.Path(n).read_text(encoding="utf-8")))
                for n in (a, b)]
        if docs[0] != docs[1]:
            print(f"FAIL {a} and {b} differ beyond their absolute paths")
            failed += 1
        else:
            print(f"ok   {a} = {b}")
    print(f"{len(documents)} documents, {len(pairs)} comparisons, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
