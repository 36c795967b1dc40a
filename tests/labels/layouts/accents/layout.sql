-- Accented text reaches a port in the single-byte code page, intact.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Acentos', 'SELECT ''Frigorífico São João'' nome', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'V', NULL, 0, 'NOME'), (1, 2, 'C', NULL, 0, ' ção');
