; X gange Y uden MULT
forbyd MULT
kræv ADD
lille: 3 4 => 12 point 2
nul: 9 0 => 0
skjult stor: 100 100 \
  => 10000 point 3
