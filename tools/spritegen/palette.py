"""The palette of Assets/App/STYLE.md, by name."""

NIGHT = "#0E1F3D"      # deepest background
DEEP = "#16305C"       # main background blue
ROYAL = "#1F4E8C"      # panels on blue, secondary buttons
SKY = "#4F86C6"        # highlights on blue
MIST = "#BFD5EE"       # pale blue lines and glows
INKBLUE = "#185494"    # question text on parchment
LOCKBLUE = "#8CA0FF"   # locked labels on blue

GOLD_D = "#A8700F"     # gold outline / shadow
GOLD = "#E8B03A"       # primary gold
GOLD_L = "#F7D57A"     # gold highlight
GLOW = "#FFF1C1"       # lamp glow

PARCH = "#FBF3E0"      # parchment face
PARCH2 = "#F3E4C3"     # parchment shade
PARCH_E = "#D9BF8C"    # parchment edge
INK = "#5B1E00"        # brown ink on gold

GREEN = "#3FA35B"
GREEN_L = "#8FD694"
GREEN_D = "#23733C"
RED = "#D2544B"
RED_L = "#F29A8E"
RED_D = "#9B2F2A"
HEART = "#E0484F"
GEM = "#3EC6E0"
GEM_D = "#1E6FB0"
GREY = "#9AA3B2"
GREY_L = "#C9CED6"
GREY_D = "#6B7385"
FLAME = "#FFB547"
FLAME_D = "#FF7A3D"
WHITE = "#FFFFFF"
